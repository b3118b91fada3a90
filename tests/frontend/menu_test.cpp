// The main menu as the player meets it: gold, skins and the shop, Play with the lobby and
// the first level, press feedback, the music object, and the sound manager's pause and
// reward rules around ads.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "frontend_fixture.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/flow/material_keeper.hpp"
#include "game/frontend/charlist.hpp"
#include "game/frontend/hoverbutton.hpp"
#include "game/levels/soundmanager.hpp"

using namespace frontend_testing;
using game::menucontrol;

namespace {

// The trailing slash lets a child's name be appended directly, as in kShop + "Buy/Price".
const char* kShop = "Canvas/SkinPanel/";

// The helpers build on one another: open_menu boots and loads scene 0, open_shop needs that menu,
// and view_skin expects the shop to be open. A failed ASSERT inside open_shop or view_skin returns
// from that helper only, so the calling test records the failure and carries on.
class Menu : public MenuWorld {
protected:
    // Boots a run with these settings and opens the menu.
    void open_menu(std::vector<std::pair<std::string, int>> p = {}) {
        // The settings go in before scene 0 loads, because components read them as they start.
        boot(std::move(p));
        load(0);
    }
    // Opens the shop and closes the interstitial that follows it.
    void open_shop() {
        // While an ad shows, time_scale is 0, so it has to be closed before a test waits for
        // anything that moves.
        ASSERT_TRUE(click("Shop"));
        close_ad();
    }
    // Glides the scroll list to skin n and lets the shop react.
    void view_skin(int n) {
        // The skin is requested through the scroll script and curpanel is never written here. The
        // menu has to notice the new panel itself, and the assert confirms that it did before a
        // test looks at buttons or prices.
        menu()->scrollscript->set_target_panel(n);
        run(2.0f);  // the list glides, then the row follows
        ASSERT_EQ(menu()->curpanel, n);
    }
    // The material name ends in the skin number with two digits, so skin 5 gives skin_body_05.
    std::string body_material() {
        return menu()->playerrenderer->material()->name;
    }
    // Which of the four shop buttons show: selected, select, buy, ad.
    std::vector<bool> buttons() {
        // The order here must match kSelected, kSelect and kLocked below, which are compared with
        // this vector as a whole.
        return {active(std::string(kShop) + "Selected"), active(std::string(kShop) + "Select"),
                active(std::string(kShop) + "Buy"), active(std::string(kShop) + "AdSkin")};
    }
    // A skin that is not owned offers two buttons together, buy and ad. The other two states show
    // a single button.
    const std::vector<bool> kSelected{true, false, false, false}, kSelect{false, true, false, false},
        kLocked{false, false, true, true};
};

}  // namespace

TEST_F(Menu, AFreshInstallOwnsAndWearsSkinZeroAndOffersTheNextAtItsTierPrice) {
    open_menu();
    EXPECT_EQ(text_of("Canvas/TopPanel/Gold/Amount"), "0");
    EXPECT_EQ(menu()->char0, 1);
    EXPECT_EQ(menu()->currentint, 0);
    EXPECT_EQ(body_material(), "skin_body_00");
    open_shop();
    EXPECT_EQ(buttons(), kSelected);
    view_skin(1);
    EXPECT_EQ(buttons(), kLocked);
    // The price is compared with the component's own field, so changing the scene's numbers does
    // not break this test.
    EXPECT_EQ(text_of(std::string(kShop) + "Buy/Price"), std::to_string(menu()->l1charprice));
    EXPECT_EQ(body_material(), "skin_body_01") << "the figure previews the skin under view";
    // One move from panel 0 to panel 1 logs one change. A higher count would mean the menu reacts
    // again while the view stands still.
    EXPECT_EQ(count("curchangedd"), 1u);
}

TEST_F(Menu, TheTierPriceFollowsThePanelIndex) {
    open_menu();
    menucontrol* m = menu();
    // Pairs a panel index with a pointer to the price member it must map to. Panels 3 and 4
    // straddle the first step between tiers, 6 and 7 the second, 9 and 10 the third, 12 and 13 the
    // fourth.
    const std::pair<int, int menucontrol::*> table[] = {
        {0, &menucontrol::l1charprice},  {3, &menucontrol::l1charprice},  {4, &menucontrol::l2charprice},
        {6, &menucontrol::l2charprice},  {7, &menucontrol::l3charprice},  {9, &menucontrol::l3charprice},
        {10, &menucontrol::l4charprice}, {12, &menucontrol::l4charprice}, {13, &menucontrol::l5charprice},
        {14, &menucontrol::l5charprice}, {16, &menucontrol::l6charprice}, {18, &menucontrol::l6charprice}};
    // The member pointer is read through the live menu, so the expected value is whatever price
    // the scene gave that tier.
    for (auto [n, tier] : table) EXPECT_EQ(m->tier_price(n), m->*tier) << "panel " << n;
    EXPECT_LT(m->l1charprice, m->l2charprice) << "the scene's tiers rise";
}

TEST_F(Menu, BuyingSkinFiveWithExactlyItsPriceLeavesNoGoldAndSelectsIt) {
    // This first run only reads the price. The gold for the real run must be set before its menu
    // loads, so the amount has to be known by then. Panel 5 lies in the second tier, hence
    // l2charprice.
    boot();
    int price = 0;
    {
        load(0);
        price = menu()->l2charprice;
    }
    open_menu({{"whatgold", price}});
    open_shop();
    view_skin(5);
    EXPECT_EQ(buttons(), kLocked);
    ASSERT_TRUE(click("Buy"));
    // The default of -1 tells a stored balance of 0 from a missing key.
    EXPECT_EQ(prefs().get_int("whatgold", -1), 0);
    EXPECT_EQ(prefs().get_int("char5", 0), 1);
    EXPECT_EQ(prefs().get_int("currentint", 0), 5);
    EXPECT_EQ(text_of("Canvas/TopPanel/Gold/Amount"), "0");
    EXPECT_EQ(buttons(), kSelected);
    EXPECT_EQ(body_material(), "skin_body_05");

    // Back in the menu and in a new run the figure keeps wearing it.
    ASSERT_TRUE(click("BackFromSkins"));
    frames(2);
    EXPECT_EQ(body_material(), "skin_body_05");
    // No settings are passed this time, so the skin can only come from the currentint that the
    // purchase saved in the previous run.
    open_menu({});
    EXPECT_EQ(body_material(), "skin_body_05");
}

TEST_F(Menu, BuyingWithTooLittleGoldDoesNothing) {
    open_menu({{"whatgold", 10}});
    open_shop();
    view_skin(2);
    // Counting the trace's preference writes also catches a write that puts the same value back,
    // which comparing balances would miss. The count is taken after the skin comes into view, so
    // only the click is measured.
    size_t writes = count(R"("ev":"pref")");
    ASSERT_TRUE(click("Buy"));
    EXPECT_EQ(count(R"("ev":"pref")"), writes);
    EXPECT_EQ(buttons(), kLocked);
}

TEST_F(Menu, SelectingAnOwnedSkinStoresItWithoutCharging) {
    // char3 set to 1 marks skin 3 as owned, while currentint stays at its default, so the shop
    // must offer Select and not Selected.
    open_menu({{"whatgold", 70}, {"char3", 1}});
    open_shop();
    view_skin(3);
    EXPECT_EQ(buttons(), kSelect);
    ASSERT_TRUE(click("Select"));
    EXPECT_EQ(prefs().get_int("currentint", 0), 3);
    EXPECT_EQ(prefs().get_int("whatgold", 0), 70);
    EXPECT_EQ(count(R"("key":"whatgold")"), 0u) << "nothing wrote the balance";
    EXPECT_EQ(buttons(), kSelected);
}

// The 50 saved gold and the 100 for the video make 150, exactly the price of panel 1, so the
// purchase must leave 0. A menu that still worked with the 50 it loaded would refuse the purchase
// or store a wrong balance.
TEST_F(Menu, AVideoRewardIsWhatTheNextPurchaseDebits) {
    open_menu({{"whatgold", 50}});
    int price = menu()->l1charprice;
    ASSERT_EQ(price, 150) << "the scene's first tier; the numbers below assume it";
    ASSERT_TRUE(click("RewardVideo"));
    close_ad();  // skipped: the menu credits on the close all the same
    EXPECT_EQ(prefs().get_int("whatgold", 0), 150);
    EXPECT_EQ(text_of("Canvas/TopPanel/Gold/Amount"), "150");
    EXPECT_TRUE(active("Canvas/Reward3x"));
    // 0.2 s beyond the panel's 2 s delay.
    run(2.2f);
    EXPECT_FALSE(active("Canvas/Reward3x")) << "the reward panel hides 2 s later";
    open_shop();
    view_skin(1);
    ASSERT_TRUE(click("Buy"));
    EXPECT_EQ(prefs().get_int("whatgold", -1), 0);
    EXPECT_EQ(prefs().get_int("char1", 0), 1);
}

TEST_F(Menu, ADamagedSkinNumberFallsBackToSkinZero) {
    // 99 lies past the last skin, so using it as an index would run off the lists. The fallback
    // has to reach the material, the carousel's whatchar and the row's position alike, and the
    // message is logged once.
    open_menu({{"currentint", 99}});
    EXPECT_EQ(body_material(), "skin_body_00");
    EXPECT_EQ(count("currentint 99 is not a skin"), 1u);
    open_shop();
    EXPECT_EQ(menu()->charscript->whatchar, 0);
    EXPECT_FLOAT_EQ(menu()->chargroup->transform().position().x, menu()->firstfloat);
}

TEST_F(Menu, TheSkinRowFollowsTheSkinUnderViewFourUnitsPerSkin) {
    open_menu();
    open_shop();
    view_skin(6);
    // The row moves towards negative x as the index grows: skin 6 belongs at firstfloat - 24.
    float x = menu()->chargroup->transform().position().x;
    EXPECT_NEAR(x, menu()->firstfloat - 4 * 6, 1e-4) << "settled exactly on its target";
    EXPECT_EQ(menu()->charscript->whatchar, 6);
    // The figure under view has grown to the carousel's size.
    auto& fig = menu()->charscript->charslist[6];
    // The tolerance is wider than for the position, which leaves room for a scale that is still
    // closing in on its target.
    EXPECT_NEAR(fig->transform().local_scale().x, menu()->charscript->scaleupfloat, 0.01f);
}

// Runs the carousel in a bare world without the menu scene, so the three scale settings below are
// the only ones that apply.
TEST(Carousel, AtEitherEndOnlyTheOneNeighbourShrinksBack) {
    engine::World w(".");
    auto* list = w.create_object("row")->add_component<game::charlist>();
    for (int i = 0; i < 15; ++i) {
        auto* o = w.create_object("skin" + std::to_string(i));
        // The starting scale of 2 lies between the reset size 1 and the enlarged size 3, so a
        // figure that nothing touched can be told from one that shrank or grew.
        o->transform().set_local_scale({2, 2, 2});
        list->charslist.push_back(o);
    }
    list->scaleupfloat = 3;
    list->scaleresetfloat = 1;
    list->scalelerp = 100;  // a full step per physics step
    auto scale = [&](int i) { return list->charslist[size_t(i)]->transform().local_scale().x; };
    struct Case {
        int whatchar;
        std::vector<int> reset, untouched;
    };
    // At index 0 only figure 1 shrinks, and figure 14 must stay at 2, which shows that the row
    // does not wrap round. Index 14 is the mirror case with figures 13 and 0. In the middle, 7
    // shrinks both 6 and 8 but leaves 5 and 9 alone.
    for (const Case& k : {Case{0, {1}, {2, 14}}, Case{14, {13}, {0, 12}}, Case{7, {6, 8}, {5, 9}}}) {
        // The previous case left figures at 3 and 1, so all go back to 2 before the next one.
        for (auto& o : list->charslist) o->transform().set_local_scale({2, 2, 2});
        list->whatchar = k.whatchar;
        w.frame(0.02f);
        EXPECT_FLOAT_EQ(scale(k.whatchar), 3) << k.whatchar;
        for (int i : k.reset) EXPECT_FLOAT_EQ(scale(i), 1) << k.whatchar << ": " << i;
        for (int i : k.untouched) EXPECT_FLOAT_EQ(scale(i), 2) << k.whatchar << ": " << i;
    }
}

TEST_F(Menu, PlayStartsANewTournamentCountsTheLobbyAndLoadsALevelOfTheList) {
    // Two wins are stored so that the reset to 0 is visible.
    open_menu({{"howmanywin", 2}});
    ASSERT_TRUE(click("Play"));
    EXPECT_EQ(prefs().get_int("howmanywin", -1), 0) << "even in the middle of a tournament";
    close_ad();  // the interstitial 0.5 s after Play pauses the lobby until it closes
    // Copied now because the menu belongs to scene 0, which is replaced when the level loads.
    std::vector<int> sahneints = menu()->sahneints;
    // Runs until another scene is active. The limit of 600 frames turns a lobby that never ends
    // into a failed check below instead of a hang.
    for (int i = 0; i < 600 && w().active_scene_index() == 0; ++i) frames(1);
    std::vector<std::string> counts;  // the lobby's counter, until the level (with a counter of its own) loads
    for (auto& l : lines) {
        if (l.find(R"("ev":"scene")") != std::string::npos && l.find(R"("index":0,)") == std::string::npos) break;
        if (l.find(R"("ev":"text","object":"Count")") != std::string::npos) {
            // The searched text is 9 characters long, so v + 9 is where the value starts, and the
            // next quote ends it. A line holding "value":"3/29" yields 3/29.
            auto v = l.find(R"("value":")");
            counts.push_back(l.substr(v + 9, l.find('"', v + 9) - v - 9));
        }
    }
    std::vector<std::string> want;
    // Thirty texts from 0/29 to 29/29, so a skipped, repeated or missing count fails the
    // comparison.
    for (int i = 0; i < 30; ++i) want.push_back(std::to_string(i) + "/29");
    EXPECT_EQ(counts, want);
    EXPECT_NE(std::find(sahneints.begin(), sahneints.end(), w().active_scene_index()), sahneints.end());
    EXPECT_EQ(count("sahne bulundu"), 1u);
}

TEST_F(Menu, ADrawFromAListThatIsAllHistoryStillEnds) {
    open_menu();
    auto* keeper = w().find_object_of_type<game::material_keeper>();
    ASSERT_NE(keeper, nullptr);
    // With no level left outside the history, a draw that repeats until it finds a fresh one would
    // never finish.
    keeper->oynanansahneler = menu()->sahneints;  // every level of the list played recently
    menu()->sahnesec();
    // The draw must notice the full history up front and say so once, without first rejecting
    // repeated levels one by one. The result still has to come from the list.
    EXPECT_EQ(count("drawing from the whole list"), 1u);
    EXPECT_EQ(count("aynı sahne geldi"), 0u);
    auto& s = menu()->sahneints;
    EXPECT_NE(std::find(s.begin(), s.end(), menu()->whattoload), s.end());
}

TEST_F(Menu, TheDrawSkipsTheHistory) {
    open_menu();
    auto* keeper = w().find_object_of_type<game::material_keeper>();
    menu()->sahneints = {2, 3, 4};
    keeper->oynanansahneler = {2, 3};
    // Only 4 is left outside the history. Repeating the draw makes luck an unlikely explanation:
    // an even draw that ignored the history would give 4 twenty times in a row about once in 3.5
    // billion runs.
    for (int i = 0; i < 20; ++i) {
        menu()->sahnesec();
        EXPECT_EQ(menu()->whattoload, 4);
    }
}

TEST_F(Menu, TheMusicObjectIsMadeOnceAndFollowsTheMenu) {
    open_menu();
    ASSERT_TRUE(click("Play"));
    close_ad();
    for (int i = 0; i < 600 && w().active_scene_index() == 0; ++i) frames(1);
    // Coming back to the menu is the step that could make a second music object, since the first
    // one outlives the scene change.
    load(0);
    EXPECT_EQ(w().find_objects_of_type<game::dontdestroy>().size(), 1u);
    std::vector<std::string> basehigh;
    for (auto& l : lines)
        if (l.find(R"("param":"basehigh")") != std::string::npos)
            basehigh.push_back(l.find(R"("value":true)") != std::string::npos ? "high" : "low");
    // High in the menu, low after leaving it, high again on return. Comparing the whole list also
    // rules out repeated switches.
    EXPECT_EQ(basehigh, (std::vector<std::string>{"high", "low", "high"}));
}

// With a resting scale of 1 the sizes run 1.05 on enter, 0.95 on press, 1.05 on release and 1 on
// exit. Scaling from the current size instead would give 0.9975 on press and let errors build up
// over repeated clicks.
TEST_F(Menu, APressedAndReleasedButtonEndsAtItsHoverSizeUntilThePointerLeaves) {
    open_menu();
    engine::GameObject* play = w().find("Canvas/MenuPanel/Play");
    ASSERT_NE(play, nullptr);
    auto* hover = play->get_component<game::hoverbutton>();
    ASSERT_NE(hover, nullptr);
    engine::Vec3 rest = play->transform().local_scale();
    EXPECT_EQ(hover->resetvector, rest);
    hover->on_pointer_enter();
    EXPECT_FLOAT_EQ(play->transform().local_scale().x, rest.x * 1.05f);
    hover->on_pointer_down();
    EXPECT_FLOAT_EQ(play->transform().local_scale().x, rest.x * 0.95f) << "from the resting scale, not the hover one";
    hover->on_pointer_up();
    engine::Vec3 s = play->transform().local_scale();
    EXPECT_FLOAT_EQ(s.x, rest.x * 1.05f);
    EXPECT_FLOAT_EQ(s.y, rest.y * 1.05f);
    EXPECT_FLOAT_EQ(s.z, rest.z) << "depth unchanged";
    hover->on_pointer_exit();
    // The comparison is exact, so leaving has to put back the resting scale itself. Dividing the
    // 1.05 out again could leave a rounding error.
    EXPECT_EQ(play->transform().local_scale(), rest);
}

// Goes through the UI service with a screen position instead of calling the button's handlers, so
// finding the button, pressing, clicking and leaving are tested together. Unlike the pointer in
// the previous test, a finger does not go on hovering after release, so the button ends at its
// resting size and not at 1.05.
TEST_F(Menu, AReleasedFingerClicksTheButtonAndLeavesIt) {
    open_menu();
    engine::GameObject* sound = w().find("Canvas/TopPanel/Sound");
    engine::Vec3 rest = sound->transform().local_scale();
    auto* ui = w().service<engine::UiService>();
    engine::Vec2 at = sound->get_component<engine::UiRect>()->screen_rect({1280, 720}).center();
    ui->pointer_down(at);
    frames(1);
    EXPECT_FLOAT_EQ(sound->transform().local_scale().x, rest.x * 0.95f);
    ui->pointer_up(at);
    frames(1);
    EXPECT_EQ(text_of("Canvas/TopPanel/Sound/State"), "OFF") << "the press and release clicked it";
    EXPECT_EQ(sound->transform().local_scale(), rest) << "a lifted finger has left the button";
}

TEST_F(Menu, TheLevelPanelHidesTheFigureAndBringsItBack) {
    open_menu();
    ASSERT_TRUE(click("Levels"));
    // The figure is hidden through its renderer, so enabled() is checked here and not the object's
    // active state.
    EXPECT_FALSE(menu()->playerrenderer->enabled());
    EXPECT_FALSE(active("Canvas/MenuPanel"));
    ASSERT_TRUE(click("BackFromLevels"));
    EXPECT_TRUE(menu()->playerrenderer->enabled());
    EXPECT_TRUE(active("Canvas/MenuPanel"));
}

TEST_F(Menu, TheSoundToggleSwitchesTheGlobalPauseATenthOfASecondLater) {
    open_menu();
    ASSERT_TRUE(click("Sound"));
    // Straight after the click the audio still runs; the switch follows 0.1 s later, and the 0.15
    // s run steps past it.
    EXPECT_FALSE(engine::audio::paused(w()));
    run(0.15f);
    EXPECT_TRUE(engine::audio::paused(w()));
    EXPECT_EQ(text_of("Canvas/TopPanel/Sound/State"), "OFF");
    ASSERT_TRUE(click("Sound"));
    run(0.15f);
    EXPECT_FALSE(engine::audio::paused(w()));
}

TEST_F(Menu, ResetDeletesEverySavedSetting) {
    open_menu({{"whatgold", 900}, {"char4", 1}, {"currentint", 4}});
    ASSERT_TRUE(click("Reset"));
    // has_key is used because get_int with a default cannot tell a deleted key from a stored 0.
    EXPECT_FALSE(prefs().has_key("whatgold"));
    EXPECT_FALSE(prefs().has_key("char4"));
    EXPECT_EQ(count(R"("ev":"prefs_cleared")"), 1u);
    // Gold and skin are checked without loading the scene again, so the reset must refresh what is
    // on screen too.
    EXPECT_EQ(text_of("Canvas/TopPanel/Gold/Amount"), "0");
    EXPECT_EQ(body_material(), "skin_body_00");
}

TEST_F(Menu, ThePrivacyButtonOpensThePageAsOneArgument) {
    open_menu();
    ASSERT_TRUE(click("Privacy"));
    // The first entry is the number of arguments the program received, followed by each argument
    // in brackets.
    EXPECT_EQ(opened(), (std::vector<std::string>{"1", "[" + platform->app_info().privacy_page + "]"}));
}

// --- the menu's sound and pause manager ---

class Sound : public Menu {
protected:
    // Looked up on every call, so no pointer is kept across a scene load.
    game::soundmanager* sm() { return w().find_object_of_type<game::soundmanager>(); }
    // Reports through its two parameters what was paused while the ad was open. The values are
    // sampled before the close, since closing resumes the game, and the frames afterwards let the
    // resume take effect before the caller checks it.
    void ad_opens_and_closes(bool& paused_time, bool& paused_audio) {
        game::ReklamScript::InsterstitialGoster();
        // The ad does not show at once, so this waits up to 60 frames for it. Two more frames give
        // the manager time to react to the opening.
        for (int i = 0; i < 60 && !sdk->showing(); ++i) frames(1);
        frames(2);
        paused_time = w().time().time_scale == 0;
        paused_audio = engine::audio::paused(w());
        sdk->close_showing();
        frames(3);
    }
};

TEST_F(Sound, WhatsoundZeroPausesTimeButLeavesAudioRunning) {
    open_menu();  // a fresh install: the manager read "whatsound" before the menu wrote 1
    EXPECT_FALSE(sm()->inses);
    // Both start at the opposite of the expected result, so the checks pass only if the helper
    // really wrote them.
    bool time_paused = false, audio_paused = true;
    ad_opens_and_closes(time_paused, audio_paused);
    EXPECT_TRUE(time_paused);
    EXPECT_FALSE(audio_paused);
    EXPECT_EQ(w().time().time_scale, 1);

    // Sound switched off by the player stays off after the ad when audio was never paused for it.
    engine::audio::set_paused(w(), true);
    ad_opens_and_closes(time_paused, audio_paused);
    EXPECT_TRUE(engine::audio::paused(w()));
}

TEST_F(Sound, WithSoundOnAnAdPausesAudioAndItsCloseTurnsSoundBackOn) {
    open_menu({{"whatsound", 1}});
    EXPECT_TRUE(sm()->inses);
    // Set directly on the audio engine, so the manager's inses stays true. Resuming goes by inses
    // and not by the state before the ad.
    engine::audio::set_paused(w(), true);  // the player had switched sound off
    bool time_paused = false, audio_paused = false;
    ad_opens_and_closes(time_paused, audio_paused);
    EXPECT_TRUE(time_paused);
    EXPECT_TRUE(audio_paused);
    EXPECT_FALSE(engine::audio::paused(w())) << "resuming un-pauses audio whenever sound is on";
}

// 30 + 100 = 130, then 1000 + 100 = 1100. A manager that kept its own balance would end at 230 and
// overwrite the 1000.
TEST_F(Sound, TwoRewardsAddAHundredEachReadFreshFromTheSave) {
    open_menu({{"whatgold", 30}});
    sm()->getmyreward();
    EXPECT_EQ(prefs().get_int("whatgold", 0), 130);
    prefs().set_int("whatgold", 1000);  // written elsewhere meanwhile
    sm()->getmyreward();
    EXPECT_EQ(prefs().get_int("whatgold", 0), 1100);
    EXPECT_EQ(text_of("Canvas/TopPanel/Gold/Amount"), "1100");
}

TEST_F(Sound, AnAdOpenedAndClosedInOneFramePausesThenResumesInThatFrame) {
    open_menu({{"whatsound", 1}});
    // Drops the trace of the start, so only events from the frame under test are counted.
    lines.clear();
    // Both flags are raised by hand before a single frame. The manager must handle the opening
    // before the close; the other way round the game would stay paused with no close left to
    // resume it.
    game::soundmanager::reklamin = true;
    game::soundmanager::reklamout = true;
    frames(1);
    std::vector<std::string> pauses;
    for (auto& l : lines)
        if (l.find(R"("ev":"ad_pause")") != std::string::npos) pauses.push_back(l);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_NE(pauses[0].find(R"("paused":true)"), std::string::npos);
    EXPECT_NE(pauses[1].find(R"("paused":false)"), std::string::npos);
    // The text before the "ev" field must be identical in both lines, which ties them to one
    // frame.
    EXPECT_EQ(pauses[0].substr(0, pauses[0].find(",\"ev\"")), pauses[1].substr(0, pauses[1].find(",\"ev\"")))
        << "same frame";
    frames(1);
    EXPECT_EQ(w().time().time_scale, 1);
    EXPECT_FALSE(engine::audio::paused(w()));
}

TEST_F(Sound, TheGreetingPlaysHalfASecondAfterTheMenuOpens) {
    boot();
    // The scene is loaded directly because the fixture's load can also run the clock, and the half
    // second has to be counted from zero. The checks at 0.4 s and 0.6 s enclose it.
    w().load_scene(0);
    run(0.4f);
    auto* hello = sm()->hellosound.get();
    EXPECT_FALSE(hello->is_playing());
    run(0.2f);
    EXPECT_TRUE(hello->is_playing());
    EXPECT_TRUE(game::ReklamScript::inmainscene);
    EXPECT_FALSE(game::ReklamScript::infinishscene || game::ReklamScript::incupscene);
}

TEST_F(Menu, WithAdsOnTheSameRunGivesTheSameTraceLineForLine) {
    // Plays one complete run and returns its trace. It calls SetUp and TearDown itself, on top of
    // the framework's own calls, so that each run starts afresh. EXPECT is used because a failed
    // ASSERT returns without a value, which a lambda returning a vector does not allow.
    auto play = [this] {
        SetUp();
        boot({{"whatgold", 500}});
        load(0);
        EXPECT_TRUE(click("RewardVideo"));
        run(0.5f);  // watched to the end
        sdk->close_showing();
        run(0.2f);
        EXPECT_TRUE(click("Play"));
        run(1.0f);
        sdk->close_showing();
        run(3.0f);
        // Copied before TearDown, because the fixture owns the trace.
        std::vector<std::string> out = lines;
        TearDown();
        return out;
    };
    auto a = play();
    auto b = play();
    EXPECT_EQ(a, b);
    // Two empty or cut-short traces would also be equal, so the ads and the reward must be found
    // in the trace. The total of 600 is the 500 saved gold plus the 100 for the video.
    auto has = [&](const std::string& part) {
        return std::any_of(a.begin(), a.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has(R"("ev":"ad","format":"rewarded","event":"rewarded")"));
    EXPECT_TRUE(has(R"("ev":"ad","format":"interstitial","event":"opening")"));
    EXPECT_TRUE(has(R"("ev":"gold","amount":100,"total":600,"reason":"menu_video")"));
}
