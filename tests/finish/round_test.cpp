// Whole rounds of a real level through the real loop, the player standing still:
// the bots fill the quota, the player is out, the results scene takes over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/runtime.hpp"
#include "game/flow/finishcontrol.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/flow/material_keeper.hpp"

namespace {

// A test calls start first, then run_until_results, and finally reads the keeper, the prefs and
// the collected trace lines. The folder name carries the process id and the test name, so tests
// running side by side do not share saved settings.
class Round : public ::testing::Test {
protected:
    void start(std::vector<std::pair<std::string, int>> prefs, uint64_t seed = 1) {
        data = std::filesystem::temp_directory_path() /
               ("partyrun-round-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Settings left by an earlier run under the same name would otherwise mix with the ones
        // passed in.
        std::filesystem::remove_all(data);
        engine::RunOptions o;
        o.assets_root = std::getenv("PARTYRUN_ASSETS") ? std::getenv("PARTYRUN_ASSETS") : "assets";
        o.data_dir = data.string();
        o.seed = seed;
        o.set_prefs = std::move(prefs);
        std::string error;
        rt = engine::Runtime::create(o, error);
        ASSERT_TRUE(rt) << error;
        // The observer writes into this fixture, so the runtime must not outlive `lines`.
        rt->world().trace().set_observer([this](const std::string& l) { lines.push_back(l); });
        ASSERT_TRUE(rt->start_scene(3, error)) << error;
    }
    void TearDown() override {
        // The runtime goes first: its observer refers to `lines`, which as a later member would be
        // destroyed before `rt`, and its data folder is removed next.
        rt.reset();
        std::filesystem::remove_all(data);
    }
    // Runs until the results scene loads (or the time runs out); true when it loaded.
    bool run_until_results(float max_seconds) {
        // Sixty frames count as one second, so 150 seconds allow up to 9000 frames.
        for (int i = 0; i < int(max_seconds * 60); ++i) {
            // A frame that fails ends the wait with the same false as running out of time.
            if (!rt->run_frames(1)) return false;
            if (rt->world().active_scene_index() == 10) return true;
        }
        return false;
    }
    size_t count(const std::string& part) const {
        size_t n = 0;
        // Adds one per matching line, however often the text occurs in it.
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::filesystem::path data;
    std::unique_ptr<engine::Runtime> rt;
    std::vector<std::string> lines;
};

TEST_F(Round, TheQuotaOfBotsEndsTheRoundAndThePlayerWhoStoodStillIsOut) {
    start({{"howmanywin", 0}});
    ASSERT_TRUE(run_until_results(150)) << "the round should end by itself";
    auto* keeper = rt->world().find_object_of_type<game::material_keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->isplayerpass);
    EXPECT_EQ(keeper->totalplayer, 30);
    // The quota varies within 18 to 23, so the checks below take the actual number from the
    // keeper.
    EXPECT_GE(keeper->qualifiedint, 18);
    EXPECT_LE(keeper->qualifiedint, 23);
    EXPECT_EQ(int(keeper->winnermaterial.size()), keeper->qualifiedint) << "every qualified bot recorded once";
    EXPECT_EQ(rt->world().prefs().get_int("howmanywin", -1), 0) << "an eliminated player leaves the counter";
    // The counter shows each step up to the quota and never past it.
    const std::string last = "\"value\":\"" + std::to_string(keeper->qualifiedint) + "/" +
                             std::to_string(keeper->qualifiedint) + "\"";
    EXPECT_EQ(count(last), 1u);
    // With a quota of 20, "20/20" appears once and no value starts with "21/".
    EXPECT_EQ(count("\"value\":\"" + std::to_string(keeper->qualifiedint + 1) + "/"), 0u);
    EXPECT_EQ(keeper->oynanansahneler.back(), 3);
}

TEST_F(Round, InTheFinalTheFirstBotAcrossEliminatesThePlayerAtOnce) {
    // Counter 2 makes this round the final, and the saved 10 becomes its number of runners.
    start({{"howmanywin", 2}, {"lastint", 10}});
    ASSERT_TRUE(run_until_results(150));
    auto* keeper = rt->world().find_object_of_type<game::material_keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->qualifiedint, 1);
    EXPECT_EQ(keeper->totalplayer, 10);
    EXPECT_FALSE(keeper->isplayerpass);
    // The final's quota of 1 has replaced the saved 10.
    EXPECT_EQ(rt->world().prefs().get_int("lastint", -1), 1);
    EXPECT_EQ(count("\"value\":\"1/1\""), 1u);
}

}  // namespace
