// Copy 6: the jump triggers' draws, jumps served even in the air, the slime and low-mass
// speeds, and the swinging ball's push along world x.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "game/bots/patrol_agent6.hpp"
#include "tests/bots5_6/candy_stage.hpp"

namespace {

class Copy6 : public bots5_6_test::CandyStage {
protected:
    // One target group 60 ahead gives the bot a long straight run. The bot comes back already
    // released, with up to 0.5 s allowed for it to reach agent mode.
    game::PatrolAgent6* running_bot(uint64_t seed = 1) {
        bots_test::Course course;
        course.groups = {{{0, 0, 60}}};
        stage(6, course, seed);
        return copy_bot<game::PatrolAgent6>();
    }
    // Calls the handler directly with the zone's collider, so a test can repeat an entry thousands
    // of times without moving the bot.
    void enter(game::PatrolAgent6* b, engine::GameObject* zone) {
        b->on_trigger_enter(*zone->get_component<engine::Collider>());
    }
    void leave(game::PatrolAgent6* b, engine::GameObject* zone) {
        b->on_trigger_exit(*zone->get_component<engine::Collider>());
    }
};

struct DrawCase {
    const char* tag;
    // The shares may add up to less than 1; the rest are entries that request no jump.
    double normal, right, left;  // expected shares of the requests
};

class JumpTriggerDraws : public Copy6, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(JumpTriggerDraws, RequestTheJumpsInTheirShares) {
    const DrawCase& d = GetParam();
    game::PatrolAgent6* b = running_bot();
    ASSERT_NE(b, nullptr);
    engine::GameObject* trigger = zone(d.tag);
    // For a share of 0.5 the standard deviation is sqrt(0.25 / 3000), about 0.009, which puts the
    // 0.04 tolerance just above four of them.
    const int draws = 3000;
    int normal = 0, right = 0, left = 0;
    // No frame runs inside the loop, so the bot never serves a request: the flags are counted as 0
    // or 1 and must be cleared by hand before the next entry.
    for (int i = 0; i < draws; ++i) {
        enter(b, trigger);
        normal += b->injump, right += b->injumpsa, left += b->injumpso;
        ASSERT_LE(b->injump + b->injumpsa + b->injumpso, 1) << "one request per entry";
        b->injump = b->injumpsa = b->injumpso = false;
    }
    // About 4 standard deviations of a share drawn 3000 times.
    EXPECT_NEAR(normal / double(draws), d.normal, 0.04) << d.tag;
    EXPECT_NEAR(right / double(draws), d.right, 0.04) << d.tag;
    EXPECT_NEAR(left / double(draws), d.left, 0.04) << d.tag;
}

// "ziprandom" asks for a jump at every entry (0.6 + 0.2 + 0.2), while "ziplasinmi" asks for a
// normal one half the time and otherwise for nothing.
INSTANTIATE_TEST_SUITE_P(Triggers, JumpTriggerDraws,
                         ::testing::Values(DrawCase{"ziprandom", 0.6, 0.2, 0.2}, DrawCase{"zipsa", 0.5, 0.5, 0},
                                           DrawCase{"zipso", 0.5, 0, 0.5}, DrawCase{"ziplasinmi", 0.5, 0, 0}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(Copy6, JumpRequestsAreServedAtOnceEvenInTheAir) {
    game::PatrolAgent6* b = running_bot();
    ASSERT_NE(b, nullptr);
    const float jf = b->jumpfloat;
    b->injump = true;
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(logs("normalzipla"), 1u);
    EXPECT_NEAR(b->rb->velocity().y, 0.85f * jf, 1e-3f);
    EXPECT_NEAR(b->rb->velocity().z, 0.3f * jf, 1e-3f);
    EXPECT_FALSE(b->inagent);
    ASSERT_TRUE(run(0.3f));
    ASSERT_GT(b->transform().position().y, 1.0f) << "in the air";
    b->injumpsa = true;
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(logs("botjumpsa()"), 1u);
    EXPECT_EQ(logs("sagazipla"), 1u);
    EXPECT_NEAR(b->rb->velocity().x, 0.1f * jf, 1e-3f) << "a right jump, from the air";
    // The same upward speed as from the ground, although the bot was already moving vertically:
    // the jump replaces the velocity instead of adding to it.
    EXPECT_NEAR(b->rb->velocity().y, 0.85f * jf, 1e-3f);
    EXPECT_TRUE(b->jumpkilit);
}

// The speed goes 5 in the slime, 5 after it, 6 in the low-mass zone and 7 on leaving that zone, so
// the order of the calls matters.
TEST_F(Copy6, SlimeSlowsTheBotUntilItLeavesALowMassZone) {
    game::PatrolAgent6* b = running_bot();
    ASSERT_NE(b, nullptr);
    engine::GameObject* slime = zone("inslime");
    engine::GameObject* lowmass = zone("inlowmass");
    enter(b, slime);
    EXPECT_FLOAT_EQ(b->agent->speed(), 5);
    leave(b, slime);
    EXPECT_FLOAT_EQ(b->agent->speed(), 5) << "leaving the slime alone restores nothing";
    // Half a second more shows that no delayed reset brings the speed back either.
    ASSERT_TRUE(run(0.5f));
    EXPECT_FLOAT_EQ(b->agent->speed(), 5);
    enter(b, lowmass);
    EXPECT_FLOAT_EQ(b->agent->speed(), 6);
    EXPECT_TRUE(b->rb->is_kinematic());
    EXPECT_FLOAT_EQ(b->rb->mass(), 10);
    ASSERT_TRUE(run(0.5f));
    EXPECT_TRUE(b->inagent) << "the agent carries the kinematic body on";
    // Leaving sets 7 rather than the 5 the bot had on entering, and makes the body dynamic again
    // at mass 60.
    leave(b, lowmass);
    EXPECT_FLOAT_EQ(b->agent->speed(), 7);
    EXPECT_FALSE(b->rb->is_kinematic());
    EXPECT_FLOAT_EQ(b->rb->mass(), 60);
}

TEST_F(Copy6, ASwingingBallPushesOnlyAlongWorldX) {
    game::PatrolAgent6* b = running_bot();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(run(0.5f));
    engine::GameObject* ball = zone("swingball");
    // A unit normal with both parts non-zero: x should gain 4 x 0.6 = 2.4, and a z part wrongly
    // used would show as 3.2.
    const engine::Vec3 normal(0.6f, 0, 0.8f);
    const engine::Vec3 before = b->rb->velocity();
    b->on_collision_enter(touch(*ball, normal));
    EXPECT_TRUE(b->inbounce);
    EXPECT_FALSE(b->inagent);
    // Read before any frame runs, so it holds only the immediate velocity change; the force shows
    // up after the next step.
    const engine::Vec3 at_once = b->rb->velocity();
    EXPECT_NEAR(at_once.x - before.x, 4 * normal.x, 1e-3f);
    EXPECT_NEAR(at_once.z, before.z, 1e-3f) << "the normal's z part is not used";
    ASSERT_TRUE(frames(1));
    const engine::Vec3 after_step = b->rb->velocity();
    // The push of 0.6 x 2500 on 60 kg for one step (0.5), at a point 10 above the bot, and nothing along z.
    EXPECT_GT(after_step.x - at_once.x, 0.4f);
    // The same force along z would add 0.8 x 2500 / 60 x 0.02, about 0.67, far outside this
    // tolerance.
    EXPECT_NEAR(after_step.z, at_once.z, 0.02f);
    EXPECT_NEAR(b->hitDir.z, normal.z, 1e-4f) << "the whole normal is kept as hitDir";
}

}  // namespace
