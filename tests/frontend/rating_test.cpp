// The rating prompt over several starts of the menu, its choices and their analytics
// events, and the feedback mail: its text, the outbox file and the mailto hand-over.
#include <gmock/gmock.h>

#include "engine/ui/button.hpp"
#include "frontend_fixture.hpp"
#include "game/frontend/RateGame.hpp"
#include "game/frontend/feedback_text.hpp"

using namespace frontend_testing;

namespace {

const std::string kMain = "RatePrompt/MainPanel";

class Rating : public MenuWorld {
protected:
    // One start of the menu, long enough for the prompt to decide and show (1 s + 0.5 s).
    void start_menu() { load(0, 1.7f); }
    // Looks for the component by type first. If that finds none, it goes through all objects for a
    // living one named RatePrompt, the last match winning, so tests can still read the prompt's
    // fields after it was hidden. Returns null if there is no such object.
    game::RateGame* prompt() {
        for (auto* r : w().find_objects_of_type<game::RateGame>()) return r;
        engine::GameObject* o = nullptr;
        for (auto& obj : w().objects())
            if (obj->alive() && obj->name() == "RatePrompt") o = obj.get();
        return o ? o->get_component<game::RateGame>() : nullptr;
    }
    bool prompt_shown() { return active(kMain); }
    // Reads the file afresh on each call and returns one entry per line, in the order written.
    std::vector<std::string> analytics() {
        std::vector<std::string> out;
        std::istringstream in(slurp(dir / "data" / "analytics.jsonl"));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Star 3, for example, is filled when RatePrompt/MainPanel/Card/Star3/Fill is active.
    bool star_filled(int n) { return active(kMain + "/Card/Star" + std::to_string(n) + "/Fill"); }
    bool accept_usable() {
        auto* b = w().find(kMain + "/Card/Accept")->get_component<engine::Button>();
        return b->interactable();
    }
};

}  // namespace

// whatrate alternates between starts: the first leaves it at 1 without checking the prompt, the
// second finds the 1, runs the check and sets it back to 0. The "Game open" line therefore appears
// only from the second start on.
TEST_F(Rating, OnAFreshInstallThePromptOpensOnTheSecondStart) {
    boot();
    start_menu();
    EXPECT_FALSE(prompt_shown());
    EXPECT_EQ(prefs().get_int("whatrate", -1), 1);
    EXPECT_EQ(count("Game open:"), 0u);
    start_menu();
    EXPECT_TRUE(prompt_shown());
    EXPECT_EQ(count("Game open: 1, remind rating: 1, is app rated: False"), 1u);
    EXPECT_EQ(prefs().get_int("whatrate", -1), 0);
    EXPECT_EQ(prefs().get_int("gameOpenCounter", 0), 1);
    // No star is chosen yet, so the prompt opens with Accept disabled.
    EXPECT_FALSE(accept_usable());
    start_menu();
    EXPECT_FALSE(prompt_shown()) << "every second start only";
}

TEST_F(Rating, LaterHidesThePromptForGood) {
    boot();
    start_menu();
    start_menu();
    ASSERT_TRUE(click("Later"));
    EXPECT_FALSE(active("RatePrompt"));
    // Later raises remindRating from 1 to 2.
    EXPECT_EQ(prefs().get_int("remindRating", 0), 2);
    // Four starts are needed because the prompt is considered on every second one: of starts 3 to
    // 6, only 4 and 6 could show it.
    for (int i = 0; i < 4; ++i) {
        start_menu();
        EXPECT_FALSE(prompt_shown()) << "start " << i + 3;
    }
    EXPECT_THAT(analytics(), ::testing::Contains(::testing::HasSubstr(
                                 R"("event":"rate_type","params":{"rate_type":"Rate later"})")));
}

// With remindRating at 0 the prompt shows on starts 2 and 4. Start 6 shows it again and is the one
// closed below.
TEST_F(Rating, WithNoReminderStepThePromptComesBackEverySecondStartUntilAnswered) {
    boot({{"remindRating", 0}});
    std::vector<bool> shown;
    for (int i = 0; i < 5; ++i) {
        start_menu();
        shown.push_back(prompt_shown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false}));
    start_menu();
    ASSERT_TRUE(click("Close"));  // the X: closed without a rating
    // Closing without a star still stores the prompt as answered.
    EXPECT_EQ(prefs().get_int("isAppRated", 0), 1);
    // Start 7 is the one in between and start 8 runs the check again. That check logs True once
    // and keeps the prompt hidden.
    start_menu();
    start_menu();
    EXPECT_FALSE(prompt_shown());
    EXPECT_EQ(count("is app rated: True"), 1u);
}

TEST_F(Rating, AcceptNeedsAStarAndTheStarsFillUpToTheChoice) {
    boot();
    start_menu();
    start_menu();
    // click reports false because Accept cannot be used before a star is chosen.
    EXPECT_FALSE(click("Accept"));
    ASSERT_TRUE(click("Star4"));
    EXPECT_TRUE(accept_usable());
    EXPECT_EQ(std::vector<bool>({star_filled(1), star_filled(2), star_filled(3), star_filled(4), star_filled(5)}),
              std::vector<bool>({true, true, true, true, false}));
    // Going down from 4 to 2 must also empty stars 3 and 4, not just fill the first two.
    ASSERT_TRUE(click("Star2"));
    EXPECT_EQ(std::vector<bool>({star_filled(1), star_filled(2), star_filled(3), star_filled(4), star_filled(5)}),
              std::vector<bool>({true, true, false, false, false}));
    EXPECT_EQ(prompt()->ratedApp, 2);
}

TEST_F(Rating, FewStarsThankThePlayerManyOpenTheStore) {
    struct Case {
        int stars;
        bool store;
    };
    // 3 and 4 are the two sides of the limit, 1 and 5 the ends of the range.
    for (const Case& k : {Case{3, false}, Case{4, true}, Case{1, false}, Case{5, true}}) {
        // Each case needs its own save and analytics file, since an answered prompt does not come
        // back. SetUp and TearDown are therefore called inside the loop, in addition to the
        // framework's own calls.
        SetUp();
        boot();
        start_menu();
        start_menu();
        ASSERT_TRUE(click("Star" + std::to_string(k.stars)));
        ASSERT_TRUE(click("Accept"));
        // Read from the prompt, so the test follows whatever store address is configured.
        std::string link = prompt()->link;
        if (k.store) {
            EXPECT_EQ(opened(), (std::vector<std::string>{"1", "[" + link + "]"})) << k.stars;
            EXPECT_FALSE(prompt_shown());
            EXPECT_THAT(analytics(), ::testing::Contains(::testing::HasSubstr(
                                         R"("rate_type":"Rated and open Google Play")")));
        } else {
            EXPECT_TRUE(active("RatePrompt/ThanksPanel")) << k.stars;
            // Steps just past the 1.5 s for which the thanks stay on screen.
            run(1.6f);
            EXPECT_FALSE(active("RatePrompt")) << "the whole prompt goes 1.5 s later";
            EXPECT_TRUE(opened().empty()) << k.stars;
        }
        EXPECT_EQ(prefs().get_int("isAppRated", 0), 1) << k.stars;
        // The closing brace after the number makes the match end there, so the value must be
        // exactly the stars chosen.
        EXPECT_THAT(analytics(), ::testing::Contains(::testing::HasSubstr(
                                     R"("event":"rate_app","params":{"rate_app":)" + std::to_string(k.stars) + "}")));
        EXPECT_EQ(count(R"("ev":"analytics","event":"rate_app")"), 1u) << "and the trace has it";
        TearDown();
    }
}

// Compares the whole text, so a change to a label, the order or a line break shows up. The message
// keeps its own line break, and a newline is added before the closing rule.
TEST(FeedbackText, IsLaidOutLineByLine) {
    game::FeedbackData d;
    d.user_mail = "kim@example.com";
    d.company_name = "Round Folk Games";
    d.product_name = "Party Run";
    d.identifier = "com.roundfolk.partyrun";
    d.version = "1.0.0";
    d.engine_version = "1.0.0";
    d.system_language = "German";
    d.platform_name = "Linux";
    d.rate = 2;
    d.message = "The doors level is hard.\nLove the skins!";
    // The expected rule is 58 dashes, built once and used four times in the text below.
    const std::string rule(58, '-');
    const std::string want = "Hi\n"
                             "This is a feedback message sent from your application.\n"
                             "\n"
                             "Feedback Data:\n" +
                             rule + "\n" +
                             "User mail: kim@example.com\n"
                             "Company Name: Round Folk Games\n"
                             "Product Name: Party Run\n"
                             "Bundle Identifier: com.roundfolk.partyrun\n"
                             "Application Build Version: 1.0.0\n"
                             "Korvo Build Version: 1.0.0\n"
                             "Device System Language: German\n"
                             "Platform: Linux\n"
                             "User Rate: 2\n" +
                             rule + "\n" + "\n" + "Feedback Message:\n" + rule + "\n" +
                             "The doors level is hard.\nLove the skins!\n" + rule + "\n";
    EXPECT_EQ(game::feedback_text(d), want);
}

TEST_F(Rating, FeedbackIsSavedToTheOutboxAndOfferedToTheMailProgramWithoutThePassword) {
    // An unusual string, so a match in the trace or in a file can only be the password itself.
    const std::string secret = "pw-Zx81!never-show-me";
    ::setenv("PARTYRUN_MAIL_PASSWORD", secret.c_str(), 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Both variables must be set before this call. LC_ALL is removed straight afterwards, yet the
    // mail still says German, so the language is read during boot.
    boot();
    ::unsetenv("LC_ALL");
    start_menu();
    start_menu();
    ASSERT_TRUE(click("Star2"));
    ASSERT_TRUE(click("Feedback"));
    EXPECT_TRUE(active("RatePrompt/FeedbackPanel"));
    auto* mail = w().find("RatePrompt/FeedbackPanel/Card/UserMail")->get_component<engine::InputField>();
    auto* msg = w().find("RatePrompt/FeedbackPanel/Card/UserMessage")->get_component<engine::InputField>();
    mail->set_text("kim@example.com");
    // The text contains a line break, an ampersand, quotes and a semicolon, which the saved file
    // must keep as they are and the mailto address must encode.
    msg->set_text("Two lines & a \"quote\";\nsecond line");
    EXPECT_EQ(prompt()->mailFromPassword, secret) << "kept for a future sign-in, nowhere else";
    ASSERT_TRUE(click("Send"));
    ::unsetenv("PARTYRUN_MAIL_PASSWORD");

    // Built again after sending, so the prompt must still hold the rating and the texts. The same
    // body is then expected word for word in the outbox file.
    std::string body = prompt()->feedback();
    EXPECT_THAT(body, ::testing::HasSubstr("Device System Language: German\n"));
    EXPECT_THAT(body, ::testing::HasSubstr("User Rate: 2\n"));
    EXPECT_THAT(body, ::testing::HasSubstr("Company Name: Round Folk Games\n"));
    auto outbox = dir / "data" / "outbox" / "feedback-0001.txt";
    std::string saved = slurp(outbox);
    // The header lines end with one empty line, and the body follows unencoded.
    EXPECT_EQ(saved, "To: feedback@partyrun.example.com\nFrom: app@partyrun.example.com\n"
                     "Subject: Party Run feedback\n\n" + body);
    auto args = opened();
    // Two entries, the count and a single argument: the mail program gets the entire draft as one
    // address.
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], "1");
    EXPECT_THAT(args[1], ::testing::StartsWith("[mailto:feedback@partyrun.example.com?subject=Party%20Run%20feedback"
                                               "&body=Hi%0D%0AThis%20is%20a%20feedback"));
    // The line break becomes %0D%0A, the quotes %22, the ampersand %26 and the semicolon %3B, so
    // none of them can end the body early or split the address.
    EXPECT_THAT(args[1], ::testing::HasSubstr("Two%20lines%20%26%20a%20%22quote%22%3B%0D%0Asecond%20line"));
    EXPECT_THAT(analytics(), ::testing::Contains(::testing::HasSubstr(R"("rate_type":"Rated and send Feedback")")));

    // The password is in no trace line and in no file the run wrote.
    for (auto& l : lines) EXPECT_EQ(l.find(secret), std::string::npos) << l;
    // Walks the whole test directory, which takes in the outbox and the analytics file under data.
    for (auto& f : std::filesystem::recursive_directory_iterator(dir)) {
        if (!f.is_regular_file()) continue;
        EXPECT_EQ(slurp(f.path()).find(secret), std::string::npos) << f.path();
    }
}
