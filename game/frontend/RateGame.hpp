#pragma once
// The five-star rating prompt: stars, accept (store page from four stars, thanks below),
// later, close, and the feedback form. Every choice goes to analytics; once the player
// has rated or closed it, it never returns ("isAppRated").
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Animation;
class Button;
class InputField;
}  // namespace engine

namespace game {

class RateGame : public engine::Component {
public:
    engine::Ref<engine::GameObject> thankspanel;
    engine::Ref<engine::Animation> rateanim;  // played when the prompt opens
    // Store page, feedback sender and recipient: filled from the app's configuration at start.
    std::string link;
    std::string mailFrom;
    std::string mailTo;
    // Optional sender password, from the environment only; never logged, shown, traced or
    // saved, and not a scene field (scenes are assets).
    std::string mailFromPassword;
    int remindRating = 1;  // postponement step and first threshold
    std::vector<engine::Ref<engine::Button>> starButton;  // first star first; children show the fill
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Button> acceptButton;
    engine::Ref<engine::GameObject> ratingMarketPanel, feedBackPanel;
    engine::Ref<engine::InputField> userMail, userMessage;
    int ratedApp = 0;  // stars chosen, 0 for none

    static constexpr const char* kOpenStore = "Rated and open Google Play";
    static constexpr const char* kLater = "Rate later";
    static constexpr const char* kClosed = "Rated and close";
    static constexpr const char* kFeedback = "Rated and send Feedback";

    void awake() override;
    // Considers the prompt for this open count (the starter always passes 1).
    void Init(int gameOpenCounter);
    void RateApplication(int rate);
    void AcceptRating();
    void RateMarket();
    void ShowFeedBack();
    void ShowRateMarket();
    void RateLater();
    void CloseWindow(bool isRated);
    void kapatrate();
    void SendMail();
    // The text SendMail delivers.
    std::string feedback() const;

    // Button forms of the handlers that take an argument.
    void RateApplication1() { RateApplication(1); }
    void RateApplication2() { RateApplication(2); }
    void RateApplication3() { RateApplication(3); }
    void RateApplication4() { RateApplication(4); }
    void RateApplication5() { RateApplication(5); }
    void CloseWindowRated() { CloseWindow(true); }
    void CloseWindowUnrated() { CloseWindow(false); }
    // Delayed calls.
    void bekleshow();
    void beklethanks();

    template <class R>
    static void reflect(R& r) {
        r.field("thankspanel", &RateGame::thankspanel)
            .field("rateanim", &RateGame::rateanim)
            .field("remindRating", &RateGame::remindRating)
            .field("starButton", &RateGame::starButton)
            .field("mainPanel", &RateGame::mainPanel)
            .field("acceptButton", &RateGame::acceptButton)
            .field("ratingMarketPanel", &RateGame::ratingMarketPanel)
            .field("feedBackPanel", &RateGame::feedBackPanel)
            .field("userMail", &RateGame::userMail)
            .field("userMessage", &RateGame::userMessage)
            .method("AcceptRating", &RateGame::AcceptRating)
            .method("RateMarket", &RateGame::RateMarket)
            .method("ShowFeedBack", &RateGame::ShowFeedBack)
            .method("ShowRateMarket", &RateGame::ShowRateMarket)
            .method("RateLater", &RateGame::RateLater)
            .method("kapatrate", &RateGame::kapatrate)
            .method("SendMail", &RateGame::SendMail)
            .method("RateApplication1", &RateGame::RateApplication1)
            .method("RateApplication2", &RateGame::RateApplication2)
            .method("RateApplication3", &RateGame::RateApplication3)
            .method("RateApplication4", &RateGame::RateApplication4)
            .method("RateApplication5", &RateGame::RateApplication5)
            .method("CloseWindowRated", &RateGame::CloseWindowRated)
            .method("CloseWindowUnrated", &RateGame::CloseWindowUnrated)
            .method("bekleshow", &RateGame::bekleshow)
            .method("beklethanks", &RateGame::beklethanks);
    }

private:
    void thanks();
};

// Starts the rating prompt on every second start of its scene.
class GameManager : public engine::Component {
public:
    int whatrateint = 0;  // "whatrate" as read at start
    engine::Ref<RateGame> rateGame;

    void start() override;
    // Delayed call, 1 s after start.
    void beklerate();

    template <class R>
    static void reflect(R& r) {
        r.field("rateGame", &GameManager::rateGame).method("beklerate", &GameManager::beklerate);
    }
};

}  // namespace game
