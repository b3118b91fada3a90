// What the bot copies of levels 5 and 6 share: the candy-bar hit and its get-up, the zones
// they ignore, "checkrandom", on both copies.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "game/bots/patrol_agent5.hpp"
#include "game/bots/patrol_agent6.hpp"
#include "tests/bots5_6/candy_stage.hpp"

namespace {

using bots5_6_test::CandyStage;

// Runs one set of tests on both PatrolAgent5 and PatrolAgent6, with level_of choosing the level
// staged for each type. The tests pass hand-made contacts and triggers to the bot's handlers and
// then step the world to see the result. A candy-bar hit takes the bot out of agent mode and a
// get-up one second later puts it back, while the zones tested here must leave a running bot as it
// was. The primary template has no body, so a further copy needs its own specialization.
template <class Copy>
constexpr int level_of();
template <>
constexpr int level_of<game::PatrolAgent5>() { return 5; }
template <>
constexpr int level_of<game::PatrolAgent6>() { return 6; }

// The fixture is a template, so the test bodies reach its inherited members through this->;
// without it the names would not be found.
template <class Copy>
class CandyCopies : public CandyStage {
protected:
    // A released bot heading for the one point of gr1, 60 ahead.
    Copy* running_bot() {
        bots_test::Course course;
        course.groups = {{{0, 0, 60}}};
        stage(level_of<Copy>(), course);
        return copy_bot<Copy>();
    }
};

using Copies = ::testing::Types<game::PatrolAgent5, game::PatrolAgent6>;
TYPED_TEST_SUITE(CandyCopies, Copies);

TYPED_TEST(CandyCopies, ACandyBarSpinsTheBotEitherWayWithEqualChanceAndPushesItAlongTheNormal) {
    TypeParam* b = this->running_bot();
    ASSERT_NE(b, nullptr);
    engine::GameObject* bar = this->zone("candybar");
    const engine::Vec3 normal(0.6f, 0, 0.8f);
    int positive = 0, hits = 400;
    for (int i = 0; i < hits; ++i) {
        // Clears the spin of the previous hit, so the sign read below belongs to this one.
        b->rb->set_angular_velocity(engine::Vec3::zero());
        const engine::Vec3 before = b->rb->velocity();
        b->on_collision_enter(this->touch(*bar, normal));
        // The push shows in the velocity at once and is read before the next frame, so gravity and
        // friction have no part in it. The normal has length 1 and the gain is 4 along it: 2.4 in
        // x and 3.2 in z.
        const engine::Vec3 gained = b->rb->velocity() - before;
        ASSERT_NEAR(gained.x, 4 * normal.x, 1e-3f);
        ASSERT_NEAR(gained.y, 0, 1e-3f);
        ASSERT_NEAR(gained.z, 4 * normal.z, 1e-3f);
        ASSERT_FALSE(b->inagent) << "a hit leaves agent mode";
        // Unlike the push, the spin is read only after a frame has run.
        ASSERT_TRUE(this->frames(1));
        const float spin = b->rb->angular_velocity().y;
        ASSERT_GT(std::abs(spin), 1.0f) << "the 500 impulse turns the bot about its vertical axis";
        positive += spin > 0;
    }
    EXPECT_NEAR(positive, hits / 2, 40) << "either way with equal chance (4 standard deviations)";
    EXPECT_NEAR(b->hitDir.x, normal.x, 1e-4f);
    // Rotation about Y stays free after a hit, which is what lets the bot spin; X and Z stay
    // frozen so it does not tip over.
    EXPECT_EQ(b->rb->constraints(), unsigned(engine::FreezeRotationX | engine::FreezeRotationZ));
}

TYPED_TEST(CandyCopies, TheBotGetsUpOneSecondAfterTheLastHit) {
    TypeParam* b = this->running_bot();
    ASSERT_NE(b, nullptr);
    engine::GameObject* bar = this->zone("candybar");
    b->on_collision_enter(this->touch(*bar, {0, 0, -1}));
    EXPECT_FALSE(b->agent->enabled());
    // until() gives the seconds waited and a negative number on a timeout, so a bot that never
    // gets up fails this check too.
    EXPECT_NEAR(this->until([b] { return b->inagent; }, 2.0f), 1.0f, 0.05f);
    EXPECT_TRUE(b->agent->enabled() && !b->agent->is_stopped());
    EXPECT_EQ(b->rb->constraints(), unsigned(engine::FreezeRotation));

    // A second hit before the get-up cancels it: the bot gets up 1 s after that one.
    b->on_collision_enter(this->touch(*bar, {0, 0, -1}));
    // 0.6 s is short of the first get-up, which would come 0.4 s later. If the second hit left
    // that timer running, the wait below would measure about 0.4 instead of 1.
    ASSERT_TRUE(this->run(0.6f));
    EXPECT_FALSE(b->inagent);
    b->on_collision_enter(this->touch(*bar, {0, 0, -1}));
    EXPECT_NEAR(this->until([b] { return b->inagent; }, 2.0f), 1.0f, 0.05f);
}

TYPED_TEST(CandyCopies, ABotLeftLyingOnItsBackStandsUpWhenItGetsUp) {
    TypeParam* b = this->running_bot();
    ASSERT_NE(b, nullptr);
    engine::GameObject* bar = this->zone("candybar");
    b->on_collision_enter(this->touch(*bar, {0, 0, -1}));
    // As a knock-up can leave it: upside down with its rotation frozen, its feet far above the floor.
    b->rb->set_constraints(engine::FreezeRotation);
    // Half a turn about X points the bot's up axis straight down, which the check on up().y
    // confirms.
    b->transform().set_rotation(engine::Quat::euler(180, 0, 0));
    b->transform().set_position({0, 4.4f, 0});
    // Shorter than the one-second get-up, so the pose is looked at while the bot is still down.
    ASSERT_TRUE(this->run(0.4f));
    ASSERT_LT(b->transform().up().y, -0.9f) << "it lies there";
    // Both conditions are needed: an agent switched on 4.4 units up could report agent mode
    // without standing on the mesh.
    EXPECT_GE(this->until([b] { return b->inagent && b->agent->is_on_navmesh(); }, 2.0f), 0)
        << "the get-up gives it its agent back";
    EXPECT_GT(b->transform().up().y, 0.99f);
    EXPECT_LT(b->transform().position().y, 0.6f);
}

TYPED_TEST(CandyCopies, DestroySlowdownAndSpeedZonesDoNothingToTheBot) {
    TypeParam* b = this->running_bot();
    ASSERT_NE(b, nullptr);
    const float speed = b->agent->speed();
    // The reference tests false once the object is gone, so the loop can notice a destroyed bot
    // before it uses b again.
    engine::Ref<engine::GameObject> body(&b->game_object());
    for (const char* tag : {"destroy", "slowdown", "speeder", "speederters"}) {
        engine::GameObject* trigger = this->zone(tag);
        b->on_trigger_enter(*trigger->template get_component<engine::Collider>());
        // Two frames, so a removal put off until the end of a frame would show as well.
        ASSERT_TRUE(this->frames(2));
        ASSERT_TRUE(body) << tag << ": the bot is still there";
        EXPECT_FLOAT_EQ(b->agent->speed(), speed) << tag;
        // Leaving is checked as well as entering, since on other levels it is the exit that sets
        // the reset speed.
        b->on_trigger_exit(*trigger->template get_component<engine::Collider>());
        EXPECT_FLOAT_EQ(b->agent->speed(), speed) << tag;
        EXPECT_TRUE(b->inagent) << tag;
    }
}

TYPED_TEST(CandyCopies, CheckrandomIsZoneThirteenAndLeavesTheTargetAlone) {
    TypeParam* b = this->running_bot();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->points.size(), 1u);
    // Lets the agent take up its destination before it is recorded for the comparison.
    ASSERT_TRUE(this->frames(3));
    engine::GameObject* target = b->points[0].get();
    const engine::Vec3 destination = b->agent->destination();
    engine::GameObject* trigger = this->zone("checkcollider");
    // The tag marks the trigger as a zone and the name says which one, so the name has to be set
    // before the bot enters.
    trigger->set_name("checkrandom");
    b->on_trigger_enter(*trigger->template get_component<engine::Collider>());
    EXPECT_EQ(b->checkpoint, 13);
    ASSERT_EQ(b->points.size(), 1u);
    // Compares the object itself, because a new draw would also leave exactly one point in the
    // list.
    EXPECT_EQ(b->points[0].get(), target);
    ASSERT_TRUE(this->frames(2));
    EXPECT_LT((b->agent->destination() - destination).length(), 1e-3f);
}

// The whole name has to be a number: "11" is read in full as 11, while "zone7" gives -1 despite
// its digit. An empty name gives -1 too, and "checkrandom" is the one word with a number of its
// own.
TEST(CandyZoneNames, DigitsOrCheckrandom) {
    EXPECT_EQ(game::CandyCopy::zone_number("checkrandom"), 13);
    EXPECT_EQ(game::CandyCopy::zone_number("7"), 7);
    EXPECT_EQ(game::CandyCopy::zone_number("11"), 11);
    EXPECT_EQ(game::CandyCopy::zone_number("zone7"), -1);
    EXPECT_EQ(game::CandyCopy::zone_number(""), -1);
}

}  // namespace
