// Steering on levels 1, 3 and 4: a target picked in the air is taken up on
// landing, the speed zones, and a bot that reached its target waits there.
#include <gtest/gtest.h>

#include "tests/bots/bot_stage.hpp"

namespace bots_test {
namespace {

class Steering : public BotStage, public ::testing::WithParamInterface<int> {};

// Zone 1 heads straight on; zone 2, crossed in mid-jump, points 9 units to the side.
Course side_step_course() {
    Course c;
    c.groups = {{{0, 0, 60}}, {{9, 0, 14}}};
    c.zones = {{2, 9}};
    return c;
}

TEST_P(Steering, TargetPickedInTheAirIsTakenUpOnLanding) {
    const int level = GetParam();
    stage(level, side_step_course());
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;  // no timed jumps on level 3
    release(b);
    ASSERT_GE(until([b] { return b->transform().position().z > 5; }, 3), 0) << "runs toward zone 1's point";
    b->botjump();
    ASSERT_FALSE(b->inagent);
    ASSERT_GE(until([b] { return b->checkpoint == 2; }, 2), 0) << "crosses zone 2 in the air";
    EXPECT_FALSE(b->inagent) << "still airborne when the zone picks";
    ASSERT_EQ(b->points.size(), 1u);
    EXPECT_EQ(b->points[0]->transform().position().x, 9);
    ASSERT_GE(until([b] { return b->inagent; }, 3), 0) << "lands";
    ASSERT_GE(until([&] { return flat_distance(b->transform().position(), point(2, 0)) < 1.5f; }, 4), 0)
        << "heads for the point picked in the air; stands at " << b->transform().position().x << ", "
        << b->transform().position().z;
}

// GoToNextPoint acts once: the bot stands at its point until a zone or a push moves it.
TEST_P(Steering, ABotThatReachedItsTargetWaitsThere) {
    Course c;
    c.groups = {{{4, 0, 16}}};
    stage(GetParam(), c);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    release(b);
    ASSERT_GE(until([&] { return flat_distance(b->transform().position(), point(1, 0)) < 1; }, 5), 0);
    ASSERT_TRUE(run(3));
    EXPECT_LT(flat_distance(b->transform().position(), point(1, 0)), 1);
    EXPECT_LT(flat(b->agent->velocity()), 0.5f);
    EXPECT_TRUE(b->inagent);
    EXPECT_LE(b->destinationPoint, 1) << "the index only grows, once";
}

INSTANTIATE_TEST_SUITE_P(Levels, Steering, ::testing::Values(1, 3, 4),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

struct SpeedCase {
    int level;
    const char* zone;
    float before, inside, after;  // agent speed before the zone, in it, and once it is left
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "level " << c.level << " " << c.zone; }

class SpeedZones : public BotStage, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedZones, SetTheAgentSpeedOnEnterAndTheResetSpeedOnExit) {
    const SpeedCase sc = GetParam();
    Course c;
    c.groups = {{{0, 0, 70}}};
    c.extra = {trigger("Zone", sc.zone, {0, 2, 20}, {30, 6, 6})};
    stage(sc.level, c);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    release(b);
    auto z = [b] { return b->transform().position().z; };
    ASSERT_GE(until([&] { return z() > 8; }, 4), 0);
    EXPECT_FLOAT_EQ(b->agent->speed(), sc.before);
    EXPECT_NEAR(flat(b->agent->velocity()), sc.before, 0.3f);
    ASSERT_GE(until([&] { return z() > 19; }, 4), 0);
    EXPECT_FLOAT_EQ(b->agent->speed(), sc.inside);
    ASSERT_GE(until([&] { return z() > 40; }, 6), 0);
    EXPECT_FLOAT_EQ(b->agent->speed(), sc.after);
    EXPECT_NEAR(flat(b->agent->velocity()), sc.after, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, SpeedZones,
    ::testing::Values(SpeedCase{1, "speeder", 8, 10, 8}, SpeedCase{3, "slowdown", 7, 6, 7},
                      SpeedCase{3, "speederters", 7, 10, 7},
                      // Level 4 starts at 6 and keeps the reset speed 7 once any speed zone is left.
                      SpeedCase{4, "slowdown", 6, 6, 7}, SpeedCase{4, "speeder", 6, 10, 7}),
    [](const auto& info) { return "level" + std::to_string(info.param.level) + "_" + info.param.zone; });

}  // namespace
}  // namespace bots_test
