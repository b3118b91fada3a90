// The bots' zone tables and target rules, and the per-level set-up of PatrolAgent.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.hpp"
#include "game/bots/patrol_agent.hpp"

namespace {

using game::ZoneRule;

// Checks the rule functions directly, with no bot and no simulation: which target group and rule a
// zone gives on each level, which point of a group is nearest, and the settings a level starts
// with. A zone without a pick gives group 0 and ZoneRule::None. closest() answers with an index
// into the group, not with an object.
struct ZoneCase {
    int level, zone, group;
    ZoneRule rule;
};

class ZoneTable : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneTable, PicksGroupAndRule) {
    const ZoneCase z = GetParam();
    game::ZonePick p = game::patrol_zone_pick(z.level, z.zone);
    EXPECT_EQ(p.group, z.group);
    EXPECT_EQ(p.rule, z.rule);
}

// The rows sit at the edges of each table. Level 1 has zones up to 22, with 0 and 23 just outside.
// On level 2 zone and group numbers differ: zone 2 leads to group 8 and zone 3 to group 2. Levels
// 3 and 4 end after zone 6.
INSTANTIATE_TEST_SUITE_P(
    Levels, ZoneTable,
    ::testing::Values(ZoneCase{1, 1, 1, ZoneRule::Random}, ZoneCase{1, 13, 13, ZoneRule::Random},
                      ZoneCase{1, 2, 2, ZoneRule::Nearest}, ZoneCase{1, 22, 22, ZoneRule::Nearest},
                      ZoneCase{1, 23, 0, ZoneRule::None}, ZoneCase{1, 0, 0, ZoneRule::None},
                      ZoneCase{2, 1, 1, ZoneRule::DirectRandom}, ZoneCase{2, 2, 8, ZoneRule::Random},
                      ZoneCase{2, 3, 2, ZoneRule::Random}, ZoneCase{2, 4, 0, ZoneRule::None},
                      ZoneCase{3, 1, 1, ZoneRule::DirectRandom}, ZoneCase{3, 6, 6, ZoneRule::DirectRandom},
                      ZoneCase{3, 7, 0, ZoneRule::None}, ZoneCase{4, 6, 6, ZoneRule::DirectRandom},
                      ZoneCase{4, 7, 0, ZoneRule::None}, ZoneCase{6, 1, 0, ZoneRule::None}));

TEST(NearestPoint, TiesKeepTheFirstAndEmptyGroupsGiveNothing) {
    engine::World w(".");
    auto* a = w.create_object("a");
    auto* b = w.create_object("b");
    auto* far = w.create_object("far");
    a->transform().set_position({-2, 0, 0});
    b->transform().set_position({2, 0, 0});
    far->transform().set_position({0, 0, 9});
    // The distant point comes first, so index 0 is wrong in both lookups and returning the first
    // entry unchecked would fail.
    game::BotAgentBase::Group g{far, a, b};
    EXPECT_EQ(game::target_rules::closest(g, {0, 0, 0}), 1);   // a and b tie: the earlier one
    // From x 1.9, b is 0.1 away and a is 3.9 away, so the answer is b at index 2.
    EXPECT_EQ(game::target_rules::closest(g, {1.9f, 0, 0}), 2);
    // -1 is not a usable index, so callers have to test for it before reading the group.
    EXPECT_EQ(game::target_rules::closest({}, {0, 0, 0}), -1);
}

TEST(LevelSetup, SpeedsAndTimerClassesPerLevel) {
    auto l1 = game::patrol_level_setup(1), l3 = game::patrol_level_setup(3), l4 = game::patrol_level_setup(4);
    EXPECT_FLOAT_EQ(l1.scale, 1.9f);
    EXPECT_TRUE(l1.agent_now);
    EXPECT_FLOAT_EQ(l3.speed, 7);
    EXPECT_FLOAT_EQ(l3.down, 6);
    EXPECT_FLOAT_EQ(l3.reset, 7);
    // Level 4 runs at 6 until it leaves a speed zone, then at the reset speed 7.
    EXPECT_FLOAT_EQ(l4.speed, 6);
    EXPECT_FLOAT_EQ(l4.reset, 7);
    EXPECT_FALSE(l4.agent_now);
    EXPECT_TRUE(l3.draw_jumperint && l4.draw_jumperint && !l1.draw_jumperint);
    EXPECT_FLOAT_EQ(game::patrol_level_setup(2).jumpfloat, 18);
}

}  // namespace
