/*
 * Decides whether the rating prompt opens and carries the player's choice into stored preferences.
 * GameManager reads an alternating flag at start and, a second later, may call Init, which either
 * hides the main panel or resets the stars and schedules bekleshow. From there the button handlers
 * switch panels, report to analytics and open the store page or hand over a mail. The isAppRated
 * and remindRating preferences that some of them write are what Init tests the next time.
 */
#include "game/frontend/RateGame.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/components.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/frontend/AnalyticsManager.hpp"
#include "game/frontend/feedback_text.hpp"

namespace game {

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    // Panels are optional: a reference that is not set is skipped.
    if (o) o->set_active(on);
}
}  // namespace

void RateGame::awake() {
    if (auto* p = world().service<engine::platform::Platform>()) {
        const auto& app = p->app_info();
        link = app.store_page;
        mailFrom = app.feedback_from;
        mailTo = app.feedback_to;
        mailFromPassword = p->mail_sender_password().value_or("");
    }
}

void RateGame::Init(int gameOpenCounter) {
    auto& prefs = world().prefs();
    // The remindRating field only serves as the default until RateLater has stored a threshold.
    int remind = prefs.get_int(keys::remindRating, remindRating);
    bool rated = prefs.get_int(keys::isAppRated, 0) == 1;
    world().log("Game open: " + std::to_string(gameOpenCounter) + ", remind rating: " + std::to_string(remind) +
                ", is app rated: " + (rated ? "True" : "False"));
    if (gameOpenCounter < remind || rated) {
        show(mainPanel, false);
    } else {
        ratedApp = 0;
        RateApplication(0);
        invoke("bekleshow", 0.5f);
        // Accept stays disabled until RateApplication gets a rate of 1 or more, so the button
        // cannot submit zero stars.
        if (acceptButton) acceptButton->set_interactable(false);
    }
    show(ratingMarketPanel, false);
    show(feedBackPanel, false);
}

void RateGame::bekleshow() {
    show(mainPanel, true);
    if (rateanim) rateanim->play();
}

void RateGame::RateApplication(int rate) {
    ratedApp = rate;
    if (rate >= 1 && acceptButton) acceptButton->set_interactable(true);
    for (size_t i = 0; i < starButton.size(); ++i) {
        if (!starButton[i]) continue;
        // With rate 3 and five stars, indexes 0 to 2 are filled and 3 and 4 are emptied, so a
        // lower second choice also clears stars.
        bool filled = int(i) < rate;
        for (engine::GameObject* child : starButton[i]->game_object().children()) child->set_active(filled);
    }
}

void RateGame::AcceptRating() {
    AnalyticsManager::ReportRateApp(world(), ratedApp);
    // Both paths end with isAppRated stored: RateMarket does it at once, thanks leaves it to
    // beklethanks 1.5 s later.
    if (ratedApp > 3) RateMarket();
    else thanks();
}

void RateGame::thanks() {
    show(thankspanel, true);
    show(mainPanel, false);
    invoke("beklethanks", 1.5f);
}

void RateGame::beklethanks() {
    show(thankspanel, false);
    game_object().set_active(false);
    world().prefs().set_int(keys::isAppRated, 1);
}

void RateGame::RateMarket() {
    show(mainPanel, false);
    AnalyticsManager::ReportRateType(world(), kOpenStore);
    // Without a link no page opens, but the player still counts as having rated.
    if (!link.empty())
        if (auto* p = world().service<engine::platform::Platform>()) p->open_address(link);
    world().prefs().set_int(keys::isAppRated, 1);
}

// Takes the thank-you path without an analytics event, and so also ends with isAppRated stored.
void RateGame::kapatrate() { thanks(); }

void RateGame::ShowFeedBack() {
    show(mainPanel, false);
    show(feedBackPanel, true);
}

void RateGame::ShowRateMarket() {
    show(mainPanel, false);
    show(ratingMarketPanel, true);
}

void RateGame::RateLater() {
    AnalyticsManager::ReportRateType(world(), kLater);
    auto& prefs = world().prefs();
    // Adds one step to the threshold in force: with a step of 1 and nothing stored, it goes from 1
    // to 2.
    prefs.set_int(keys::remindRating, prefs.get_int(keys::remindRating, remindRating) + remindRating);
    game_object().set_active(false);
}

// The argument only decides whether the event is reported; isAppRated is stored either way.
void RateGame::CloseWindow(bool isRated) {
    if (isRated) AnalyticsManager::ReportRateType(world(), kClosed);
    game_object().set_active(false);
    world().prefs().set_int(keys::isAppRated, 1);
}

std::string RateGame::feedback() const {
    // Entries whose input field or platform service is absent keep the defaults of FeedbackData.
    FeedbackData d;
    if (userMail) d.user_mail = userMail->text();
    if (auto* p = world().service<engine::platform::Platform>()) {
        const auto& app = p->app_info();
        d.company_name = app.company_name;
        d.product_name = app.product_name;
        d.identifier = app.identifier;
        d.version = app.version;
        d.engine_version = app.engine_version;
        d.system_language = app.system_language;
        d.platform_name = app.platform_name;
    }
    d.rate = ratedApp;
    if (userMessage) d.message = userMessage->text();
    return feedback_text(d);
}

void RateGame::SendMail() {
    // Reported before the platform check, so the event goes out even when no mail can be handed
    // over.
    AnalyticsManager::ReportRateType(world(), kFeedback);
    std::string body = feedback();
    auto* p = world().service<engine::platform::Platform>();
    if (!p) {
        world().log("feedback: this build cannot hand mail to a mail program");
        return;
    }
    // No sign-in needed: the draft goes to the outbox and to the player's own mail program.
    std::string subject = p->app_info().feedback_subject;
    if (subject.empty()) subject = p->app_info().product_name + " feedback";
    p->send_mail({mailTo, mailFrom, subject, body});
}

void GameManager::start() {
    whatrateint = world().prefs().get_int(keys::whatrate, 0);
    invoke("beklerate", 1);
}

void GameManager::beklerate() {
    if (whatrateint == 1) {
        world().prefs().set_int(keys::gameOpenCounter, 1);
        if (rateGame) rateGame->Init(1);
    }
    // Flips between 0 and 1. A stored 0 gives no prompt and saves 1; the next start reads 1, calls
    // Init and, as 1 + 1 exceeds 1, saves 0.
    whatrateint = whatrateint + 1 > 1 ? 0 : whatrateint + 1;
    world().prefs().set_int(keys::whatrate, whatrateint);
}

ENGINE_COMPONENT(RateGame)
ENGINE_COMPONENT(GameManager)

}  // namespace game
