// The simulated SDK driven frame by frame: loads take their latency in the app's real
// time, events arrive on the event thread between frames, the overlay counts down in
// real time and closes, and the same run gives the same trace.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/simulated_sdk.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_service.hpp"

using namespace engine;
using namespace engine::ads;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fixture that owns a world with the simulated SDK as one of its services and collects the trace
// lines through an observer. A test calls `make` first, because `sdk` is null until then.
class SdkTest : public ::testing::Test {
protected:
    void make(SimConfig cfg) {
        // The old world goes before the trace is cleared, so lines it logs on its way down cannot
        // leak into the next run.
        world.reset();
        trace.clear();
        world = std::make_unique<World>(".");
        world->trace().set_observer([this](const std::string& l) { trace.push_back(l); });
        auto s = make_simulated_ad_sdk(*world, cfg);
        // The raw pointer is taken before the service moves into the world, which owns it from
        // then on; it is good only until the next `make`.
        sdk = s.get();
        world->add_service(std::move(s));
    }
    // Short times keep the frame counts low: the latency is 6 frames. Auto-close is off so that a
    // test decides when the overlay closes.
    static SimConfig quick() {
        SimConfig c;
        c.latency_seconds = 0.1;
        c.interstitial_seconds = 1;
        c.rewarded_seconds = 2;
        c.auto_close = false;
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.05 s runs 3 frames and 1.1 s runs 66.
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    // Counts matching lines, not matches: a line that holds `part` twice adds 1.
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : trace) n += l.find(part) != std::string::npos;
        return n;
    }
    std::unique_ptr<World> world;
    SimulatedAdSdk* sdk = nullptr;
    std::vector<std::string> trace;
};

// What the handlers saw, written on the event thread.
struct Seen {
    std::atomic<int> loaded{0}, failed{0}, opening{0}, closed{0}, rewarded{0};
    // Only ever and-ed, so one callback on another thread turns it false for good. It also stays
    // true when no callback comes, which is why the tests check the counters beside it.
    std::atomic<bool> off_main{true};
    std::string message;  // read only after a frame (the event thread is idle then)
};

// The handlers keep references to `s` and `t`, so both must outlive the ad's callbacks; the tests
// declare `seen` before `ad`, which destroys it after.
void watch(InterstitialAd& ad, Seen& s, EventThread& t) {
    ad.on_loaded([&] { ++s.loaded; s.off_main = s.off_main && t.on_event_thread(); });
    ad.on_failed_to_load([&](const std::string& m) { ++s.failed; s.message = m; });
    ad.on_opening([&] { ++s.opening; });
    ad.on_closed([&] { ++s.closed; s.off_main = s.off_main && t.on_event_thread(); });
}

}  // namespace

TEST_F(SdkTest, ALoadTakesItsLatencyAndReportsOnTheEventThread) {
    make(quick());
    Seen seen;
    auto ad = sdk->create_interstitial(kTestInterstitialUnit);
    watch(*ad, seen, sdk->events());
    frames(1);
    ad->load(AdRequestBuilder().build());
    seconds(0.05f);
    EXPECT_FALSE(ad->is_loaded());
    EXPECT_EQ(seen.loaded, 0);
    // 3 frames have run since the load; 6 more make 9, past the latency of 6.
    seconds(0.1f);
    EXPECT_TRUE(ad->is_loaded());
    EXPECT_EQ(seen.loaded, 1);
    EXPECT_TRUE(seen.off_main);
    EXPECT_EQ(count(R"("ev":"ad","format":"interstitial","event":"loaded")"), 1u);
}

TEST_F(SdkTest, EventsWaitForTheNextFrameEvenWhenTheirTimeHasCome) {
    make(quick());
    Seen seen;
    auto ad = sdk->create_interstitial(kTestInterstitialUnit);
    watch(*ad, seen, sdk->events());
    ad->load(AdRequest{});
    // Wall time passes, no frame runs: nothing is delivered behind the main loop's back.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(seen.loaded, 0);
    // The load's result is still queued, which tells an event held back for a frame from one that
    // was lost.
    EXPECT_EQ(sdk->events().pending(), 1u);
}

TEST_F(SdkTest, NoFillAndAnEmptyUnitFailWithAMessage) {
    struct Case {
        double fill;
        std::string unit;
        std::string message_part;
    };
    for (const Case& k : {Case{0.0, "pr-7b31/interstitial/main", "No fill"},
                          Case{1.0, "", "ad unit id is empty"}}) {
        SimConfig cfg = quick();
        cfg.fill_rate = k.fill;
        // A new world for each case empties the trace, so the `failed` count below is 1 each time
        // and not a running total. The previous case's ad is already out of scope when its world
        // goes.
        make(cfg);
        Seen seen;
        auto ad = sdk->create_interstitial(k.unit);
        watch(*ad, seen, sdk->events());
        ad->load(AdRequest{});
        seconds(0.2f);
        EXPECT_EQ(seen.failed, 1) << k.unit;
        EXPECT_FALSE(ad->is_loaded());
        EXPECT_NE(seen.message.find(k.message_part), std::string::npos) << seen.message;
        EXPECT_EQ(count(R"("event":"failed")"), 1u);
    }
}

TEST_F(SdkTest, AnInterstitialOpensAnOverlayThatClosesOnlyAfterItsCountdownEvenWhilePaused) {
    make(quick());
    Seen seen;
    auto ad = sdk->create_interstitial(kTestInterstitialUnit);
    watch(*ad, seen, sdk->events());
    ad->load(AdRequest{});
    seconds(0.2f);
    world->set_time_scale(0);  // the game pauses; the ad runs on real time
    ad->show();
    EXPECT_TRUE(sdk->showing());
    ASSERT_NE(world->find("AdOverlay"), nullptr);
    EXPECT_EQ(world->find("AdOverlay")->persistent(), true);
    // `showing` and the overlay are there as soon as `show` returns, but the opening event still
    // needs a frame to be delivered.
    frames(1);
    EXPECT_EQ(seen.opening, 1);
    EXPECT_FALSE(click_named_button(*world, "AdClose")) << "the close button waits for the countdown";
    // 66 frames pass the 1 s countdown although the time scale is 0; a countdown on scaled time
    // would never end here.
    seconds(1.1f);
    EXPECT_TRUE(click_named_button(*world, "AdClose"));
    frames(2);
    EXPECT_FALSE(sdk->showing());
    EXPECT_EQ(world->find("AdOverlay"), nullptr);
    EXPECT_EQ(seen.closed, 1);
    EXPECT_TRUE(seen.off_main);
    EXPECT_FALSE(ad->is_loaded()) << "a shown interstitial is spent";
}

TEST_F(SdkTest, ASkippedVideoClosesWithoutAReward) {
    make(quick());
    std::atomic<int> rewarded{0}, closed{0};
    RewardedVideo& v = sdk->rewarded_video();
    v.on_rewarded([&](const Reward&) { ++rewarded; });
    v.on_closed([&] { ++closed; });
    v.load(AdRequest{}, kTestRewardedUnit);
    seconds(0.2f);
    ASSERT_TRUE(v.is_loaded());
    v.show();
    frames(1);
    EXPECT_TRUE(click_named_button(*world, "AdClose")) << "a video can be skipped at once";
    // The click came one frame into a 2 s countdown, so the reward was not yet earned when the
    // video closed.
    frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
}

TEST_F(SdkTest, AWatchedVideoRewardsBeforeItClosesByItself) {
    SimConfig cfg = quick();
    // The overlay should close by itself about 2.5 s after `show`: 2 s of countdown and 0.5 s of
    // linger. The checks at 2.2 s and 2.8 s fall on either side of that.
    cfg.auto_close = true;
    cfg.linger_seconds = 0.5;
    make(cfg);
    std::vector<std::string> order;
    // Guards the appends made on the event thread; the reads below happen between frames, when
    // that thread is idle.
    std::mutex m;
    RewardedVideo& v = sdk->rewarded_video();
    v.on_rewarded([&](const Reward&) { std::lock_guard l(m); order.push_back("rewarded"); });
    v.on_closed([&] { std::lock_guard l(m); order.push_back("closed"); });
    v.load(AdRequest{}, kTestRewardedUnit);
    seconds(0.2f);
    v.show();
    seconds(2.2f);
    EXPECT_TRUE(sdk->showing()) << "lingers after the countdown";
    EXPECT_EQ(order, std::vector<std::string>{"rewarded"});
    seconds(0.6f);
    EXPECT_FALSE(sdk->showing());
    EXPECT_EQ(order, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(SdkTest, OnlyOneFullScreenAdAtATime) {
    make(quick());
    auto a = sdk->create_interstitial(kTestInterstitialUnit);
    auto b = sdk->create_interstitial(kTestInterstitialUnit);
    a->load(AdRequest{});
    b->load(AdRequest{});
    seconds(0.2f);
    a->show();
    b->show();
    EXPECT_TRUE(b->is_loaded()) << "the second stays loaded for later";
    // One line and not two: the refused second `show` logs no such event.
    EXPECT_EQ(count(R"("event":"show")"), 1u);
}

TEST_F(SdkTest, ABannerShowsOnlyWhileLoadedAndNotHidden) {
    make(quick());
    auto banner = sdk->create_banner(kTestBannerUnit, AdSize::SmartBanner, BannerPosition::Bottom);
    banner->load(AdRequest{});
    banner->hide();
    frames(1);
    GameObject* strip = world->find("AdBanner/AdBannerStrip");
    EXPECT_EQ(strip, nullptr) << "inactive while loading";
    banner->show();
    // Only 3 of the 6 latency frames have run by the next check, so asking to show is not enough
    // yet.
    frames(2);
    EXPECT_EQ(world->find("AdBanner/AdBannerStrip"), nullptr) << "not loaded yet";
    seconds(0.2f);
    EXPECT_NE(world->find("AdBanner/AdBannerStrip"), nullptr);
    banner->hide();
    frames(1);
    EXPECT_EQ(world->find("AdBanner/AdBannerStrip"), nullptr);
    banner->destroy();
    frames(1);
    // After `destroy` the check moves up to the parent object: hiding takes away the strip,
    // destroying removes the whole banner.
    EXPECT_EQ(world->find("AdBanner"), nullptr);
}

TEST_F(SdkTest, RequestsAreLoggedWithTheirTestDevicesAndTag) {
    make(quick());
    auto ad = sdk->create_interstitial("pr-7b31/interstitial/main");
    ad->load(AdRequestBuilder().add_test_device("DEV-1").tag_for_child_directed_treatment(true).build());
    // No frame has run: a request is recorded by `load` itself, not when its result arrives.
    auto r = sdk->requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].format, AdFormat::Interstitial);
    EXPECT_EQ(r[0].unit, "pr-7b31/interstitial/main");
    EXPECT_EQ(r[0].request.test_devices, std::vector<std::string>{"DEV-1"});
    EXPECT_TRUE(r[0].request.child_directed);
}

TEST_F(SdkTest, TheSameRunGivesTheSameTrace) {
    auto run = [this] {
        SimConfig cfg = quick();
        cfg.fill_rate = 0.5;
        cfg.seed = 42;
        make(cfg);
        // `make` cleared the trace before building the world; this second clear drops what the
        // setup logged, leaving only the loads to compare.
        trace.clear();
        for (int i = 0; i < 12; ++i) {
            auto ad = sdk->create_interstitial("pr-7b31/interstitial/main");
            ad->load(AdRequest{});
            // 9 frames outlast the latency of 6, so each request is settled before its ad goes out
            // of scope.
            seconds(0.15f);
        }
        return trace;
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first, second);
    // Two runs that filled everything or nothing would match without showing that the seed
    // matters, so the fills must lie strictly between 0 and 12.
    size_t fills = 0;
    for (auto& l : first) fills += l.find(R"("event":"loaded")") != std::string::npos;
    EXPECT_GT(fills, 0u);
    EXPECT_LT(fills, 12u) << "half the requests fill, not all";
}

TEST(SimConfigRead, BadValuesNameTheirKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // The cases cover a rate above 1, a negative time, a number where a bool belongs and an
    // unknown key. The expected names carry a `simulation.` prefix that the parsed JSON does not
    // have.
    for (const Case& k : {Case{R"({"fill_rate": 1.5})", "simulation.fill_rate"},
                          Case{R"({"latency_seconds": -1})", "simulation.latency_seconds"},
                          Case{R"({"auto_close": 1})", "simulation.auto_close"},
                          Case{R"({"speed": 1})", "simulation.speed"}}) {
        SimConfig c;
        std::string error;
        EXPECT_FALSE(read_sim_config(nlohmann::json::parse(k.json), c, error)) << k.json;
        EXPECT_NE(error.find(k.key), std::string::npos) << error;
    }
    SimConfig c;
    std::string error;
    // An assertion, because the values below mean nothing if the read fails. The keys left out
    // here are not an error.
    ASSERT_TRUE(read_sim_config(nlohmann::json::parse(R"({"fill_rate": 0.25, "seed": 9, "auto_close": false})"), c,
                                error));
    EXPECT_EQ(c.fill_rate, 0.25);
    EXPECT_EQ(c.seed, 9u);
    EXPECT_FALSE(c.auto_close);
}
