// Falls and respawns: the kill zone puts a bot back at its checkpoint with no
// speed, the checkpoint triggers move that point, and the landing there hands
// the bot back to its agent with a fresh target.
#include <gtest/gtest.h>

#include <map>

#include "game/levels/killzone.hpp"
#include "game/levels/savepos.hpp"
#include "tests/bots/bot_stage.hpp"

namespace bots_test {
namespace {

// A floor with a kill zone below it; a checkpoint trigger at z = `save_z` (none if 0).
Course fall_course(int save_level, int kill_level, float save_z = 0) {
    Course c;
    c.groups = {{{0, 0, 150}}};
    c.extra = {trigger("Kill", "", {0, -15, 60}, {400, 4, 400},
                       json::array({{{"type", "KillZone"}, {"levelint", kill_level}}}))};
    if (save_z > 0) {
        json spots = json::array(), refs = json::array();
        for (int i = 0; i < 3; ++i) {
            spots.push_back({{"name", "spot" + std::to_string(i)}, {"position", {-6 + 6 * i, -3, 2}}});
            refs.push_back("Save/spot" + std::to_string(i));
        }
        json save = trigger("Save", "", {0, 5, save_z}, {30, 12, 2},
                            json::array({{{"type", "SavePos"}, {"levelint", save_level}, {"checkposints", refs}}}));
        save["children"] = spots;
        c.extra.push_back(save);
    }
    return c;
}

// Throws the running bot off the side of the floor, as a sweeper would.
void throw_off(game::PatrolAgent* b) {
    b->botkick();
    b->rb->set_velocity({22, 6, 0});
}

class Respawn : public BotStage, public ::testing::WithParamInterface<int> {};

TEST_P(Respawn, KillZoneReturnsTheBotToItsStartWithNoSpeedAndItRunsOn) {
    const int level = GetParam();
    stage(level, fall_course(level, level));
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    const engine::Vec3 start = b->checkPoint;
    EXPECT_LT((start - engine::Vec3(0, 0.1f, 0)).length(), 0.15f) << "where it was placed";
    release(b);
    ASSERT_TRUE(run(1));
    throw_off(b);
    ASSERT_GE(until([b] { return b->loadcheck; }, 4), 0) << "falls into the kill zone";
    EXPECT_EQ(events_of("bot_respawn", b->game_object()), 1u);
    EXPECT_LT((b->transform().position() - start).length(), 1e-3f);
    EXPECT_EQ(b->rb->velocity().length(), 0);
    EXPECT_EQ(b->rb->angular_velocity().length(), 0);
    EXPECT_FALSE(b->is_invoking(engine::Name("beklekalk")));
    EXPECT_EQ(b->points.empty(), level == 1) << "level 1 forgets its target until the landing";
    ASSERT_GE(until([b] { return b->inagent; }, 3), 0) << "back in agent mode after touching ground";
    EXPECT_LT(flat_distance(b->transform().position(), start), 1.5f);
    EXPECT_FALSE(b->loadcheck) << "the knocked landing took the respawn branch";
    EXPECT_EQ(b->points.size(), 1u) << "a fresh target for its zone";
    ASSERT_GE(until([b] { return b->transform().position().z > 20; }, 6), 0) << "and runs on";
}

INSTANTIATE_TEST_SUITE_P(Levels, Respawn, ::testing::Values(1, 3, 4),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

class Checkpoints : public BotStage {};

// A runner crossing the trigger draws one of its points; the next fall returns it there.
TEST_F(Checkpoints, CrossedTriggerMovesTheRespawnToOneOfItsPoints) {
    stage(3, fall_course(3, 3, 8), 5);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    const engine::Vec3 start = b->checkPoint;
    release(b);
    ASSERT_GE(until([b] { return b->transform().position().z > 12; }, 3), 0);
    ASSERT_NE(b->checkPoint.z, start.z);
    const engine::Vec3 saved = b->checkPoint;
    EXPECT_EQ(saved.z, 10);
    throw_off(b);
    ASSERT_GE(until([b] { return b->loadcheck; }, 4), 0);
    EXPECT_LT((b->transform().position() - saved).length(), 1e-3f);
    ASSERT_GE(until([b] { return b->inagent; }, 3), 0);
    // Each crossing draws again, uniformly over the points.
    auto* save = world().find("Save")->get_component<game::SavePos>();
    engine::Collider& body = *b->get_component<engine::CapsuleCollider>();
    std::map<float, int> drawn;
    for (int i = 0; i < 900; ++i) {
        save->on_trigger_enter(body);
        ++drawn[b->checkPoint.x];
    }
    ASSERT_EQ(drawn.size(), 3u);
    for (auto [x, n] : drawn) EXPECT_NEAR(n, 300, 50) << "point at x " << x;
}

struct LevelCase {
    int save_level, kill_level;
    bool saves, respawns;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "checkpoint level " << c.save_level << ", kill zone level " << c.kill_level;
}

class TriggerLevels : public BotStage, public ::testing::WithParamInterface<LevelCase> {};

// Which bots the checkpoint trigger and the kill zone address, by their level number.
TEST_P(TriggerLevels, ReachOnlyTheBotsOfTheirLevels) {
    const LevelCase lc = GetParam();
    stage(3, fall_course(lc.save_level, lc.kill_level, 8), 5);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    const engine::Vec3 start = b->checkPoint;
    auto* save = world().find("Save")->get_component<game::SavePos>();
    auto* kill = world().find("Kill")->get_component<game::KillZone>();
    b->transform().set_position({0, 5, 40});
    save->on_trigger_enter(*b->get_component<engine::CapsuleCollider>());
    EXPECT_EQ(b->checkPoint.z != start.z, lc.saves);
    kill->on_trigger_enter(*b->get_component<engine::CapsuleCollider>());
    EXPECT_EQ(b->loadcheck, lc.respawns);
    EXPECT_EQ(b->transform().position().z != 40, lc.respawns);
}

INSTANTIATE_TEST_SUITE_P(Levels, TriggerLevels,
                         ::testing::Values(LevelCase{3, 3, true, true}, LevelCase{1, 4, true, true},
                                           LevelCase{0, 3, false, true}, LevelCase{9, 9, false, false},
                                           LevelCase{10, 10, false, false}, LevelCase{5, 5, false, false}),
                         [](const auto& info) {
                             return "save" + std::to_string(info.param.save_level) + "_kill" +
                                    std::to_string(info.param.kill_level);
                         });

}  // namespace
}  // namespace bots_test
