// Levels 7 and 8 as whole rounds through the real loop, and the end of level 8
// stopping its ball launcher.
#include <gtest/gtest.h>

#include "game/flow/mainmanager.hpp"
#include "game/levels/topmanager.hpp"
#include "tests/bots7_8/zip_stage.hpp"

namespace bots7_8_test {
namespace {

struct StopCase {
    float at;           // game seconds after load when the end line is reached
    bool launched_before;
};

class EndOfLevel8 : public ZipStage, public ::testing::WithParamInterface<StopCase> {};

// `level8kapat` stops the launcher for good, also when it comes before the first launch
// (7 s after load), and shows the end panel.
TEST_P(EndOfLevel8, StopsTheBallLauncher) {
    const StopCase& sc = GetParam();
    bots_test::Course course;
    course.extra.push_back({{"name", "Launcher"},
                            {"components", json::array({{{"type", "topmanager"}, {"levelint", 8},
                                                         {"forcefloat", 1000},
                                                         {"BallPrefab", json::array({"prefabs/balls/ball_red"})},
                                                         {"BallPoints", json::array({"Launcher/p0"})}}})},
                            {"children", json::array({{{"name", "p0"}, {"position", {0, 8, 60}}}})}});
    course.extra.push_back({{"name", "Panel"}, {"active", false}});
    // The round control is never started here: only its end-of-level call is used.
    course.extra.push_back({{"name", "Main Manager"},
                            {"components", json::array({{{"type", "mainmanager"}, {"enabled", false},
                                                         {"sonpanel", "Panel"}, {"top8script", "Launcher"}}})}});
    stage(8, course);
    auto launches = [&] {
        size_t n = 0;
        for (auto& l : lines) n += l["ev"] == "spawn" && l.value("tag", "") == "jumpball";
        return n;
    };
    ASSERT_TRUE(run(sc.at));
    const size_t before = launches();
    EXPECT_EQ(before > 0, sc.launched_before);
    world().find_object_of_type<game::mainmanager>()->level8kapat();
    EXPECT_EQ(logs("level8kapatt"), 1u);
    ASSERT_NE(world().find("Panel"), nullptr) << "the end panel is shown";
    ASSERT_TRUE(run(12.0f));
    EXPECT_EQ(launches(), before) << "no launch after the end line";
}

INSTANTIATE_TEST_SUITE_P(When, EndOfLevel8, ::testing::Values(StopCase{3.0f, false}, StopCase{14.0f, true}),
                         [](const auto& info) { return info.param.launched_before ? "running" : "before_start"; });

class ZipRounds : public ZipStage, public ::testing::WithParamInterface<int> {};

// With the player idle the bots fill the quota by themselves and the results scene follows.
TEST_P(ZipRounds, BotsFillTheQuotaAndTheResultsSceneLoads) {
    const int level = GetParam();
    boot(3);
    play(level, 110.0f);
    size_t bots_across = 0, results = 0;
    for (auto& l : lines) {
        bots_across += l["ev"] == "finish" && l.value("tag", "") != "Player";
        results += l["ev"] == "scene" && l.value("index", -1) == 10;
    }
    EXPECT_GE(bots_across, 18u) << "the first round's quota is 18 to 23";
    EXPECT_EQ(results, 1u);
    EXPECT_EQ(world().active_scene_index(), 10);
}

INSTANTIATE_TEST_SUITE_P(Levels, ZipRounds, ::testing::Values(7, 8),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace bots7_8_test
