// Levels 1, 3 and 4 as shipped, with every obstacle on, through the real loop and
// the player standing still: the sweepers start one after another, the launched
// balls stay few over a whole round, and the bots still fill the quota in time
// while the obstacles knock them about.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "game/bots/patrol_agent.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/levels/sweepers.hpp"
#include "tests/game_start/race_fixture.hpp"

namespace {

constexpr float kFps = 60;

class Levels134 : public game_start::RaceTest {
protected:
    void open(int level, uint64_t seed = 1) {
        boot(seed, {{"howmanywin", 0}}, kFps);
        std::string error;
        ASSERT_TRUE(rt->start_scene(level, error)) << error;
        ASSERT_TRUE(frames(1)) << world().error();
        this->level = level;
    }
    bool on_level() { return world().active_scene_index() == level; }
    // Runs frame by frame until the level is left or `seconds` have passed, calling `each` every frame.
    template <class F>
    void run_round(float seconds, F each) {
        for (int f = 0; f < int(seconds * kFps) && on_level(); ++f) {
            ASSERT_TRUE(frames(1)) << world().error();
            if (on_level()) each();
        }
    }
    int level = 0;
};

TEST_F(Levels134, TheSweepersOfLevelOneStartTwoSecondsInOneAfterAnother) {
    open(1);
    auto* manager = world().find_object_of_type<game::mainmanager>();
    ASSERT_NE(manager, nullptr);
    std::vector<game::Rotator*> sweepers;
    for (auto& r : manager->rotatorscript) sweepers.push_back(r.get());
    ASSERT_GE(sweepers.size(), 2u) << "the level's sweepers are in the round control's list";
    std::set<game::Rotator*> listed(sweepers.begin(), sweepers.end());
    for (game::Rotator* r : world().find_objects_of_type<game::Rotator>())
        EXPECT_TRUE(listed.count(r)) << r->game_object().name() << " is never started";

    std::vector<double> started(sweepers.size(), -1);
    std::vector<engine::Quat> at_start(sweepers.size());
    const double loaded = world().time().time;
    run_round(3.0f, [&] {
        for (size_t i = 0; i < sweepers.size(); ++i)
            if (started[i] < 0 && sweepers[i]->isrotate) {
                started[i] = world().time().time - loaded;
                at_start[i] = sweepers[i]->transform().rotation();
            }
    });
    for (size_t i = 0; i < sweepers.size(); ++i) {
        ASSERT_GE(started[i], 0) << "sweeper " << i << " never started";
        EXPECT_GE(started[i], 2.0) << "sweeper " << i;
        if (i > 0) {
            EXPECT_NEAR(started[i] - started[i - 1], 0.05, 1.5 / kFps) << "sweeper " << i << " after the one before";
        }
    }
    ASSERT_TRUE(run(0.5f));
    for (size_t i = 0; i < sweepers.size(); ++i)
        EXPECT_LT(engine::dot(at_start[i], sweepers[i]->transform().rotation()), 0.999f)
            << "sweeper " << i << " turns once started";
}

// A ball level from load to the results (or three minutes): the launcher keeps throwing,
// the catchers and kill zones keep the number of live balls small.
class BallLevel : public Levels134, public ::testing::WithParamInterface<int> {};

TEST_P(BallLevel, LiveBallsStayFewOverAWholeRound) {
    open(GetParam());
    const engine::Name ball("jumpball");
    size_t peak = 0;
    run_round(180, [&] { peak = std::max(peak, world().find_all_with_tag(ball).size()); });
    size_t launched = 0;
    for (auto& e : events("spawn")) launched += e["tag"] == "jumpball";
    EXPECT_GE(launched, 15u) << "the launcher throws all round";
    EXPECT_LE(peak, 40u) << "balls are removed as fast as they come";
}

INSTANTIATE_TEST_SUITE_P(Levels, BallLevel, ::testing::Values(3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Whole rounds with every obstacle on: bots are knocked down and get up again, and at
// least the quota crosses the line before the results scene takes over.
class ObstacleRound : public Levels134, public ::testing::WithParamInterface<int> {};

TEST_P(ObstacleRound, BotsAreKnockedAboutAndStillFillTheQuota) {
    open(GetParam());
    auto* manager = world().find_object_of_type<game::mainmanager>();
    ASSERT_NE(manager, nullptr);
    const int quota = manager->topqualified_int;
    int knocks = 0, getups = 0;
    std::set<const game::PatrolAgent*> down;
    run_round(180, [&] {
        for (engine::GameObject* o : world().find_all_with_tag(engine::Name("Bot"))) {
            auto* bot = o->get_component<game::PatrolAgent>();
            if (!bot) continue;
            if (bot->inbounce && down.insert(bot).second) ++knocks;
            else if (!bot->inbounce && down.erase(bot)) ++getups;
        }
    });
    EXPECT_EQ(world().active_scene_index(), 10) << "the results scene takes over within 3 minutes";
    EXPECT_GE(int(events("finish").size()), quota);
    EXPECT_GE(knocks, 5) << "the obstacles knock bots down";
    EXPECT_GE(getups, knocks / 2) << "knocked bots get up again";
}

INSTANTIATE_TEST_SUITE_P(Levels, ObstacleRound, ::testing::Values(1, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
