// The game's ad wrappers over the simulated SDK, in scratch scenes on the real engine loop:
// which units are requested, the wait-then-show routines, retries in real time, and
// which screen's flags an ad event raises.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/ads/simulated_sdk.hpp"
#include "engine/core/world.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/ui_service.hpp"
#include "game/frontend/ReklamScript.hpp"
#include "game/frontend/ad_screens.hpp"
#include "game/frontend/reklamyeniscript.hpp"

using namespace engine;
using engine::ads::AdFormat;
using game::ReklamScript;
using nlohmann::json;

namespace {

// Runs each test against its own Runtime and a simulated SDK, collecting the world's trace lines
// for counting. Tests call with_sdk before scene, because the wrapper sends its first requests
// while the scene starts; an SDK configured later would miss them. The wrapper keeps its instance,
// routine handle and screen flags in statics, so they are reset on both sides of a test.
class Wrapper : public ::testing::Test {
protected:
    void SetUp() override {
        ReklamScript::reset_class_state();
        game::reklamyeniscript::isad = false;
        // The process id and the test name keep directories apart when several test processes run
        // at once.
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-ads-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        RunOptions o;
        o.assets_root = std::getenv("PARTYRUN_ASSETS") ? std::getenv("PARTYRUN_ASSETS") : "assets";
        o.data_dir = (dir / "data").string();
        std::string error;
        rt = Runtime::create(o, error);
        ASSERT_TRUE(rt) << error;
        rt->world().trace().set_observer([this](const std::string& l) { lines.push_back(l); });
    }
    // The runtime goes first: its world still holds the wrapper and the trace observer that writes
    // to lines, and its data directory lies under dir.
    void TearDown() override {
        rt.reset();
        ReklamScript::reset_class_state();
        std::filesystem::remove_all(dir);
    }
    // The runtime's own SDK when it brings one, else a new one; either way with these settings.
    void with_sdk(ads::SimConfig cfg) {
        // The cast gives null both for a missing service and for one of another type. The raw
        // pointer is taken before the unique_ptr moves into the world, which owns the SDK from
        // then on, so sdk is valid only while rt lives.
        sdk = dynamic_cast<ads::SimulatedAdSdk*>(rt->world().service<ads::AdSdk>());
        if (!sdk) {
            auto s = ads::make_simulated_ad_sdk(rt->world(), cfg);
            sdk = s.get();
            rt->world().add_service(std::move(s));
        }
        sdk->configure(cfg);
    }
    static ads::SimConfig quick(double latency = 0.1) {
        ads::SimConfig c;
        c.latency_seconds = latency;
        c.interstitial_seconds = 0.5;
        c.rewarded_seconds = 0.5;
        // An ad stays on screen until the test calls close_showing, so the moment of closing is
        // the test's choice.
        c.auto_close = false;
        return c;
    }
    // A wrapper with these fields (no settings file) in a scene of its own.
    static json wrapper(json fields, const std::string& name = "Reklam") {
        // The fields come in by value, so shared constants such as kUnits stay unchanged. An empty
        // config is filled in only when the caller gave none, which lets one test name a real
        // settings file.
        fields["type"] = "ReklamScript";
        if (!fields.contains("config")) fields["config"] = "";
        return {{"name", name}, {"components", json::array({fields})}};
    }
    void scene(json objects) {
        // The counter is static, so a second scene in the same test gets a new file name instead
        // of overwriting the first.
        static int n = 0;
        auto file = dir / ("scene" + std::to_string(++n) + ".json");
        std::ofstream(file) << json{{"name", "scratch"}, {"objects", objects}}.dump();
        rt->world().load_scene_file(file.string());
        // One frame lets the new components start, so requests made at startup are already
        // recorded when this returns.
        ASSERT_TRUE(rt->run_frames(1)) << rt->world().error();
    }
    void run(float s) { ASSERT_TRUE(rt->run_seconds(s)) << rt->world().error(); }
    std::vector<ads::RequestRecord> requests(AdFormat f) const {
        std::vector<ads::RequestRecord> out;
        for (auto& r : sdk->requests())
            if (r.format == f) out.push_back(r);
        return out;
    }
    // Counts matching lines, not occurrences: a line that contains the part twice adds one.
    size_t count(const std::string& part) const {
        size_t k = 0;
        for (auto& l : lines) k += l.find(part) != std::string::npos;
        return k;
    }
    std::filesystem::path dir;
    std::unique_ptr<Runtime> rt;
    ads::SimulatedAdSdk* sdk = nullptr;
    // Grows for the whole life of the fixture and is not cleared between scenes, so a count covers
    // everything traced since SetUp.
    std::vector<std::string> lines;
};

// Each format has a different id, so a request recorded under the wrong format shows up as a wrong
// unit.
const json kUnits = {{"bannerKimligi", "pr-1/banner/a"},
                     {"interstitialKimligi", "pr-1/interstitial/b"},
                     {"rewardedVideoKimligi", "pr-1/rewarded/c"}};

}  // namespace

TEST_F(Wrapper, TheUnitsFollowTestModeTheTestDeviceAndTheConfiguredIds) {
    struct Case {
        const char* what;
        bool test;
        std::string device;
        json override_ids;  // fields replacing the default ids
        std::string banner, inter, rewarded;  // expected units, "" = never requested
        bool with_device;
    };
    const std::string tb = ads::kTestBannerUnit, ti = ads::kTestInterstitialUnit, tr = ads::kTestRewardedUnit;
    const Case cases[] = {
        {"test mode, no device: the published test units", true, "", json::object(), tb, ti, tr, false},
        {"test mode with a device: our units for that device", true, "DEV-1", json::object(), "pr-1/banner/a",
         "pr-1/interstitial/b", "pr-1/rewarded/c", true},
        {"test mode, an empty id: the test unit for that format", true, "DEV-1", {{"interstitialKimligi", ""}},
         "pr-1/banner/a", ti, "pr-1/rewarded/c", true},
        {"production: an empty id is never requested", false, "DEV-1", {{"bannerKimligi", "  "}}, "",
         "pr-1/interstitial/b", "pr-1/rewarded/c", false},
        {"ids and device are trimmed", true, " DEV-1 ", {{"rewardedVideoKimligi", "\tpr-1/rewarded/c  "}},
         "pr-1/banner/a", "pr-1/interstitial/b", "pr-1/rewarded/c", true},
    };
    for (const Case& k : cases) {
        // Each case needs a new runtime and cleared statics, or the wrapper of the previous case
        // would still be the instance and the new one would request nothing. The fixture's own
        // steps are therefore called by hand, once per case.
        SetUp();
        with_sdk(quick());
        json fields = kUnits;
        fields["testModu"] = k.test;
        fields["testDeviceID"] = k.device;
        // Applied after the defaults so that a blank override wins: the production case replaces
        // the banner id with two spaces, which trims to empty, and expects no banner request.
        for (auto& [key, v] : k.override_ids.items()) fields[key] = v;
        scene(json::array({wrapper(fields)}));
        auto check = [&](AdFormat f, const std::string& unit) {
            auto r = requests(f);
            if (unit.empty()) {
                EXPECT_TRUE(r.empty()) << k.what << ": " << ads::format_name(f);
                return;
            }
            // The assertion guards r[0]. It leaves only the lambda, so the other formats are still
            // checked and TearDown still runs.
            ASSERT_EQ(r.size(), 1u) << k.what << ": " << ads::format_name(f);
            EXPECT_EQ(r[0].unit, unit) << k.what;
            // The device list follows the mode, not just the setting: the production case
            // configures DEV-1 and still expects an empty list. In the trimming case " DEV-1 " has
            // to arrive as "DEV-1".
            EXPECT_EQ(r[0].request.test_devices, k.with_device ? std::vector<std::string>{"DEV-1"}
                                                                : std::vector<std::string>{})
                << k.what;
        };
        check(AdFormat::Banner, k.banner);
        check(AdFormat::Interstitial, k.inter);
        check(AdFormat::Rewarded, k.rewarded);
        TearDown();
    }
}

TEST_F(Wrapper, ChildDirectedRequestsAreTagged) {
    with_sdk(quick());
    json fields = kUnits;
    fields["cocuklaraYonelikReklamGoster"] = true;
    scene(json::array({wrapper(fields)}));
    // One request per format at startup. Without this check the loop below would pass on an empty
    // list.
    ASSERT_EQ(sdk->requests().size(), 3u);
    for (auto& r : sdk->requests()) EXPECT_TRUE(r.request.child_directed) << ads::format_name(r.format);
}

TEST_F(Wrapper, TheSettingsFileOfTheBuildDrivesTheWrapper) {
    with_sdk(quick());
    // No ids are given in the scene, so a filled id can only come from the settings file or a
    // default, and the request shows that it is used.
    scene(json::array({wrapper({{"config", "config/ads.json"}})}));
    ReklamScript* w = ReklamScript::instance.get();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->interstitialKimligi.empty()) << "read from assets/config/ads.json";
    EXPECT_EQ(requests(AdFormat::Interstitial).size(), 1u);
}

TEST_F(Wrapper, TwoQuickInterstitialRequestsLeaveOneWaitAndOneShow) {
    // With a latency of 1 s the startup request is still pending when both calls arrive, so both
    // have to wait.
    with_sdk(quick(1.0));
    scene(json::array({wrapper(kUnits)}));
    ReklamScript::InsterstitialGoster();
    ReklamScript::InsterstitialGoster();
    ReklamScript* w = ReklamScript::instance.get();
    ASSERT_TRUE(w->routine_running(ReklamScript::interstitialGosterCoroutine));
    // The ad loads at about 1.0 s, inside the wait, which leaves 0.2 s for a second show to appear
    // if both waits had survived.
    run(1.2f);
    EXPECT_EQ(count(R"("format":"interstitial","event":"show")"), 1u);
    EXPECT_EQ(requests(AdFormat::Interstitial).size(), 1u) << "the pending request was not stale";

    // The same again, stopped once: nothing is left waiting.
    sdk->close_showing();
    run(0.1f);
    ReklamScript::InsterstitialGoster();
    ReklamScript::InsterstitialGoster();
    w->stop_routine(ReklamScript::interstitialGosterCoroutine);
    EXPECT_FALSE(w->routine_running(ReklamScript::interstitialGosterCoroutine));
}

TEST_F(Wrapper, AnInterstitialThatLoadsTooLateIsNotShown) {
    // The ad loads at 3 s, after the wait has ended at 2.5 s. By 4 s it is ready but unshown: a
    // late load does not pop up over whatever the player is doing by then.
    with_sdk(quick(3.0));
    scene(json::array({wrapper(kUnits)}));
    ReklamScript::InsterstitialGoster();
    run(4.0f);
    EXPECT_TRUE(ReklamScript::InterstitialHazirMi());
    EXPECT_EQ(count(R"("event":"show")"), 0u) << "the wait gives up after 2.5 s";
}

TEST_F(Wrapper, ARewardedVideoIsWaitedForUpToTenSeconds) {
    // 8 s lies beyond the interstitial's 2.5 s wait and within the ten seconds allowed here, so
    // sharing the shorter limit would fail this test.
    with_sdk(quick(8.0));
    scene(json::array({wrapper(kUnits)}));
    ReklamScript::RewardedReklamGoster();
    run(8.5f);
    EXPECT_EQ(count(R"("format":"rewarded","event":"show")"), 1u);
}

TEST_F(Wrapper, ABannerFailureRetriesThirtySecondsOfRealTimeLaterAlsoWhilePaused) {
    ads::SimConfig cfg = quick(0.5);
    // Nothing is ever filled, so each request fails once its 0.5 s latency is over.
    cfg.fill_rate = 0;
    with_sdk(cfg);
    // Only the banner has an id, which ties the two "No fill" lines below to one failed request.
    scene(json::array({wrapper({{"bannerKimligi", "pr-1/banner/a"}})}));
    // Stops game time while the frames go on, so a retry timed by the game clock would never come.
    rt->world().set_time_scale(0);
    double game_time = rt->world().time().time;
    run(1.0f);
    ASSERT_EQ(requests(AdFormat::Banner).size(), 1u);
    double failed_at = requests(AdFormat::Banner)[0].at + 0.5;
    EXPECT_EQ(count("No fill"), 2u) << "the SDK's trace line and the wrapper's log line";
    // Request at about 0 s, failure at 0.5 s, retry due at 30.5 s. This run ends at 29 s, still
    // too early; the next ends at 31 s, just past it.
    run(28.0f);
    EXPECT_EQ(requests(AdFormat::Banner).size(), 1u);
    run(2.0f);
    auto r = requests(AdFormat::Banner);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[1].at - failed_at, 30.0, 0.05);
    EXPECT_EQ(rt->world().time().time, game_time) << "game time stood still the whole while";
}

TEST_F(Wrapper, OpeningsReachEveryActiveScreenClosesOnlyTheFirst) {
    with_sdk(quick());
    scene(json::array({wrapper(kUnits)}));
    run(0.2f);
    auto& menu = game::adscreens::menu;
    auto& finish = game::adscreens::finish;
    auto& cup = game::adscreens::cup;
    // Needs an interstitial that is already loaded, hence the 0.2 s and 0.3 s runs around it,
    // longer than the 0.1 s latency. The first short run shows the ad, the second delivers its
    // close event.
    auto show_and_close = [&] {
        ReklamScript::InsterstitialGoster();
        run(0.05f);
        sdk->close_showing();
        run(0.05f);
    };

    ReklamScript::inmainscene = true;
    show_and_close();
    EXPECT_TRUE(menu.reklamin && menu.reklamout);
    EXPECT_FALSE(finish.reklamin || finish.reklamout || cup.reklamin || cup.reklamout);
    EXPECT_FALSE(menu.inrewardad || menu.isrewarded) << "an interstitial is not a rewarded video";
    run(0.3f);  // the follow-up request loads

    menu.clear();
    // The main scene flag is still set, so two screens count as active. The opening raises both,
    // while the close stops at the menu.
    ReklamScript::infinishscene = true;
    show_and_close();
    EXPECT_TRUE(menu.reklamin && finish.reklamin) << "openings reach every screen whose flag is set";
    EXPECT_TRUE(menu.reklamout);
    EXPECT_FALSE(finish.reklamout) << "a close goes to the first screen only";
    run(0.3f);

    menu.clear();
    finish.clear();
    ReklamScript::inmainscene = false;
    ReklamScript::infinishscene = false;
    // Taken before the show, because the ad shown now was requested after the previous close; with
    // no screen flag set, the count has to stay put.
    size_t before = requests(AdFormat::Interstitial).size();
    show_and_close();
    run(0.3f);
    EXPECT_FALSE(menu.reklamout || finish.reklamout || cup.reklamout);
    EXPECT_EQ(requests(AdFormat::Interstitial).size(), before) << "a dropped close asks for no next ad";
}

TEST_F(Wrapper, RewardedEventsRaiseTheRewardFlagsAndTheRewardCallbackOnce) {
    with_sdk(quick());
    scene(json::array({wrapper(kUnits)}));
    run(0.2f);
    int rewards = 0;
    ReklamScript::instance->odulDelegate = [&] { ++rewards; };
    ReklamScript::RewardedReklamGoster();
    ReklamScript::incupscene = true;  // RewardedReklamGoster cleared it; the cup screen is active now
    // 0.7 s exceeds the 0.5 s length of the video, so the reward is earned before the close.
    run(0.7f);                        // watched to the end
    sdk->close_showing();
    run(0.1f);
    auto& cup = game::adscreens::cup;
    EXPECT_TRUE(cup.reklamin && cup.inrewardad && cup.reklamout && cup.isrewarded);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ReklamScript::instance->odulDelegate) << "cleared after its one call";
    // One request at startup and one after the close.
    EXPECT_EQ(requests(AdFormat::Rewarded).size(), 2u) << "the next video is requested after the close";
}

TEST_F(Wrapper, OneWrapperPerRunLaterCopiesDestroyThemselves) {
    with_sdk(quick());
    // Both copies start in the same frame; the first to claim the static instance stays, and the
    // other is gone by the end of that frame.
    scene(json::array({wrapper(kUnits, "First"), wrapper(kUnits, "Second")}));
    EXPECT_EQ(rt->world().find_objects_of_type<ReklamScript>().size(), 1u);
    ReklamScript* first = ReklamScript::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->game_object().name(), "First");
    // The surviving wrapper is carried over the scene change, so the copy in the new scene finds
    // the instance taken and removes itself without a request.
    scene(json::array({wrapper(kUnits, "Third")}));
    EXPECT_EQ(ReklamScript::instance.get(), first) << "it outlives the scene";
    EXPECT_EQ(rt->world().find_objects_of_type<ReklamScript>().size(), 1u);
    EXPECT_EQ(requests(AdFormat::Banner).size(), 1u) << "only the first copy requested anything";
}

TEST_F(Wrapper, WithoutAWrapperEveryShowCallDoesNothing) {
    with_sdk(quick());
    // With no objects the static instance stays null, and each static call has to cope with that.
    scene(json::array());
    ReklamScript::BannerGoster();
    ReklamScript::InsterstitialGoster();
    ReklamScript::RewardedReklamGoster();
    EXPECT_FALSE(ReklamScript::InterstitialHazirMi());
    EXPECT_TRUE(sdk->requests().empty());
}

TEST_F(Wrapper, TheSecondWrapperPreloadsAfterFiveSecondsAndShowsOnRequest) {
    with_sdk(quick());
    scene(json::array({{{"name", "ReklamYeni"},
                        {"components", json::array({{{"type", "reklamyeniscript"}, {"config", ""},
                                                     {"testModu", true}}})}}}));
    // 4.9 s plus the frame run by scene stays below the 5 s delay. The next 0.3 s passes it at 5.0
    // s and also covers the 0.1 s load, so the ad is ready at about 5.1 s.
    run(4.9f);
    EXPECT_TRUE(requests(AdFormat::Interstitial).empty());
    run(0.3f);
    auto r = requests(AdFormat::Interstitial);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].unit, ads::kTestInterstitialUnit);
    game::reklamyeniscript::InsterstitialGoster();
    run(0.05f);
    EXPECT_TRUE(sdk->showing());
    // The first ad is still on screen here, so the second request was not held back until a close.
    EXPECT_EQ(requests(AdFormat::Interstitial).size(), 2u) << "the next one is loaded straight away";
}
