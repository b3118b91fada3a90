// Hits on a running bot: the rotator's knock-up, the propeller, the bouncer's
// timed push, the rolling ball, and which get-up each one leads to.
#include <gtest/gtest.h>

#include "tests/bots/bot_stage.hpp"

namespace bots_test {
namespace {

// A bot running in agent mode toward a point far down the floor.
class Knocks : public BotStage {
protected:
    game::PatrolAgent* runner(int level, uint64_t seed = 1) {
        Course c;
        c.groups = {{{0, 0, 150}}};
        stage(level, c, seed);
        game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
        b->jumperint = 4;
        release(b);
        EXPECT_TRUE(run(0.5f));
        EXPECT_TRUE(b->inagent && b->isgrounded);
        return b;
    }
    // The body's velocity change over the next physics step.
    engine::Vec3 next_step_change(game::PatrolAgent* b) {
        auto v = samples(2, [b] { return b->rb->velocity(); });
        return v[1] - v[0];
    }
    // Velocity from a force of `f` held for one step.
    float per_step(game::PatrolAgent* b, float f) { return f * kStep / b->rb->mass(); }
};

// 40000 up (8 x rotkickforce) and the sweeper's push 100 below the bot: it flies and tumbles.
TEST_F(Knocks, RotatorThrowsUpAndTumblesThenTheLandingGetsItUpASecondLater) {
    game::PatrolAgent* b = runner(1);
    const engine::Vec3 at = b->transform().position();
    b->rotkick({1, 0, 0}, 5000);
    EXPECT_FALSE(b->inagent);
    EXPECT_FALSE(b->agent->enabled());
    EXPECT_TRUE(b->inbounce && b->jumpkilit);
    EXPECT_TRUE(b->is_invoking(engine::Name("beklekalk")));
    EXPECT_FLOAT_EQ(b->newkickpos.y, at.y - 100);
    probe->on_step = nullptr;
    auto v = samples(1, [b] { return b->rb->velocity(); });
    ASSERT_TRUE(frames(1));
    engine::Vec3 dv = b->rb->velocity() - v[0];
    // Less a step of gravity and of the extra gravity.
    EXPECT_NEAR(dv.y, per_step(b, 40000) - 9.81f * kStep - per_step(b, b->gravityfloat), 0.4f);
    EXPECT_NEAR(dv.x, per_step(b, 5000), 0.2f);
    EXPECT_NEAR(b->rb->angular_velocity().length(), b->rb->max_angular_velocity(), 0.5f) << "spins at once";
    float tilt = 0;
    const float landed = until([&] {
        tilt = std::max(tilt, std::acos(std::clamp(b->transform().up().y, -1.0f, 1.0f)) * 57.3f);
        return b->isgrounded;
    }, 3);
    ASSERT_GE(landed, 0);
    EXPECT_LT(landed, 2) << "lands before the 2 s get-up";
    EXPECT_GT(tilt, 45) << "tumbles";
    EXPECT_FALSE(b->inbounce) << "the landing ends the knock";
    // Level 1: the landing drops the 2 s get-up and asks for one a second later.
    const float up = until([b] { return b->inagent; }, 3);
    ASSERT_GE(up, 0) << "gets up";
    EXPECT_NEAR(up, 1.0f, 0.1f);
    ASSERT_GE(until([b] { return b->transform().position().z > 25; }, 6), 0) << "and runs on";
}

struct PropellerCase {
    int level;
    engine::Vec3 right;
    float push;  // x velocity it gives, in units of 7 x force x step / mass
};

void PrintTo(const PropellerCase& c, std::ostream* os) {
    *os << "level " << c.level << ", right (" << c.right.x << ", " << c.right.y << ", " << c.right.z << ")";
}

class Propeller : public Knocks, public ::testing::WithParamInterface<PropellerCase> {};

// Only the world-x part of the direction pushes; a propeller along z knocks without
// moving the bot, and the get-up comes 2 s later.
TEST_P(Propeller, KnocksWithTheXPartOnlyAndGetsUpAfterTwoSeconds) {
    const PropellerCase pc = GetParam();
    game::PatrolAgent* b = runner(pc.level);
    b->pervanekick(pc.right, 5000);
    EXPECT_FALSE(b->inagent);
    EXPECT_TRUE(b->inbounce && b->jumpkilit);
    engine::Vec3 dv = next_step_change(b);
    EXPECT_NEAR(dv.x, pc.push * per_step(b, 7 * 5000), 0.2f);
    EXPECT_NEAR(dv.z, 0, 0.1f);
    if (pc.push != 0) return;
    const double hit = now() - 2 * kStep;
    ASSERT_TRUE(run(1));
    EXPECT_LT(flat(b->rb->velocity()), 0.05f) << "not pushed";
    EXPECT_FALSE(b->inagent) << "still knocked after 1 s";
    ASSERT_GE(until([b] { return b->inagent; }, 2), 0) << "gets up";
    EXPECT_NEAR(now() - hit, 2.0, 2.5 * kStep);
    EXPECT_FALSE(b->jumpkilit);
    ASSERT_GE(until([b] { return b->transform().position().z > 20; }, 5), 0) << "and runs on";
}

INSTANTIATE_TEST_SUITE_P(Directions, Propeller,
                         ::testing::Values(PropellerCase{1, {0, 0, 1}, 0}, PropellerCase{3, {0, 0, 1}, 0},
                                           PropellerCase{4, {0, 0, -1}, 0}, PropellerCase{1, {1, 0, 0}, 1},
                                           PropellerCase{4, {-0.6f, 0, 0.8f}, -0.6f}),
                         [](const auto& info) {
                             return "level" + std::to_string(info.param.level) + "_" +
                                    (info.param.push == 0 ? "along_z" : "with_x");
                         });

// Every new knock drops the pending get-up and schedules its own.
TEST_F(Knocks, ASecondKnockPutsTheGetUpBack) {
    game::PatrolAgent* b = runner(4);  // level 3 would free itself with its stall jump first
    b->pervanekick({0, 0, 1}, 5000);
    const double first = now();
    ASSERT_TRUE(run(1.5f));
    b->pervanekick({0, 0, 1}, 5000);
    const double second = now();
    ASSERT_GE(until([b] { return b->inagent; }, 3), 0);
    EXPECT_NEAR(now() - second, 2.0, 2 * kStep);
    EXPECT_GT(now() - first, 3.4);
}

// The bouncer's push does not mark the bot knocked: hit in mid-air, it is back in
// agent mode as it lands, while the get-up still comes 2 s after the hit.
TEST_F(Knocks, BouncerPushIsNotAKnockAndItsGetUpStillComesAfterTwoSeconds) {
    game::PatrolAgent* b = runner(3);
    b->injump = true;
    ASSERT_GE(until([b] { return !b->inagent; }, 1), 0);
    EXPECT_TRUE(b->jumpkilit) << "a requested jump locks the timer";
    ASSERT_TRUE(frames(1));
    const engine::Vec3 push{-8, 0, 0};
    const float vy = b->rb->velocity().y;
    b->HitBotforjump(push, 0.5f);
    b->kick();
    const double hit = now();
    EXPECT_FALSE(b->inbounce);
    EXPECT_EQ(b->rb->velocity().x, push.x);
    b->rb->set_velocity(push + engine::Vec3(0, vy, 0));  // keep it in the air for the whole push
    // The timed push: a forward force of |push| every frame for 0.5 s, none on the first frame.
    const float vz0 = b->rb->velocity().z;
    auto vz = samples(40, [b] { return b->rb->velocity().z; });
    const float gained = vz[30] - vz0;
    EXPECT_NEAR(gained, 25 * per_step(b, push.length()), 0.3f * 25 * per_step(b, push.length()));
    EXPECT_NEAR(vz[39], vz[30], 1e-3f) << "nothing after the stun time";
    ASSERT_GE(until([b] { return b->isgrounded; }, 2), 0);
    ASSERT_TRUE(frames(1));
    EXPECT_TRUE(b->inagent) << "the first landing hands it back to the agent";
    EXPECT_LT(now() - hit, 1.9);
    EXPECT_TRUE(b->jumpkilit);
    ASSERT_GE(until([b] { return !b->jumpkilit; }, 2), 0) << "the bouncer's get-up still runs";
    EXPECT_NEAR(now() - hit, 2.0, 2 * kStep);
    EXPECT_TRUE(b->inagent);
}

// A rolling ball throws the bot backwards; its own get-up comes 2 s later and is
// not dropped by a later knock, and a second ball does nothing while it is down.
TEST_F(Knocks, BallHitThrowsBackAndGetsUpByItsOwnTimer) {
    game::PatrolAgent* b = runner(3);
    engine::GameObject* ball = world().create_object("Ball");
    ball->set_tag(engine::Name("jumpball"));
    ball->transform().set_position(b->transform().position() + engine::Vec3(0, 1.5f, 4));
    ball->add_component<engine::Rigidbody>()->set_mass(20);
    ball->add_component<engine::SphereCollider>()->set_radius(1);
    ball->get_component<engine::Rigidbody>()->set_velocity({0, 0, -12});
    ASSERT_GE(until([b] { return b->injumpball; }, 1), 0) << "the ball reaches the bot";
    const double hit = now();
    EXPECT_EQ(logs("botball_kick"), 1u);
    EXPECT_EQ(logs("ballkick_force"), 1u);
    EXPECT_TRUE(b->inbounce);
    EXPECT_FALSE(b->inagent);
    EXPECT_FALSE(b->jumpkilit);
    ASSERT_TRUE(frames(2));
    EXPECT_LT(engine::dot(b->rb->velocity(), b->transform().forward()), -2) << "thrown backwards";
    // Knocked again: a second ball is ignored, a sweeper's knock schedules its own get-up.
    engine::Collision again;
    again.game_object = ball;
    b->on_collision_enter(again);
    EXPECT_EQ(logs("botball_kick"), 1u);
    ASSERT_TRUE(run(0.5f));
    b->pervanekick({0, 0, 1}, 5000);
    ASSERT_GE(until([b] { return !b->injumpball; }, 2), 0);
    EXPECT_NEAR(now() - hit, 2.0, 2 * kStep);
    EXPECT_TRUE(b->inagent);
    EXPECT_FALSE(b->inbounce);
    EXPECT_TRUE(b->jumpkilit);
    EXPECT_EQ(b->rb->constraints(), unsigned(engine::FreezeRotation));
}

// A bot left lying on its back (its pivot far above the floor) is stood up by the
// level-1 get-up and by the ball's get-up, and runs on.
TEST_F(Knocks, ABotOnItsBackIsStoodUpByTheGetUp) {
    for (int level : {1, 3}) {
        game::PatrolAgent* b = runner(level);
        if (level == 1) b->pervanekick({0, 0, 1}, 5000);
        else b->botballkick();
        ASSERT_TRUE(frames(2));
        const engine::Vec3 at = b->transform().position();
        b->transform().set_rotation(engine::Quat::euler(180, 30, 0));
        b->transform().set_position(at + engine::Vec3(0, 4.2f, 0));
        b->rb->set_velocity(engine::Vec3::zero());
        b->rb->set_angular_velocity(engine::Vec3::zero());
        ASSERT_TRUE(run(1));
        ASSERT_LT(b->transform().up().y, -0.9f) << "lies on its back";
        ASSERT_GE(until([b] { return b->inagent; }, 2), 0) << "level " << level << ": gets up";
        EXPECT_GT(b->transform().up().y, 0.99f);
        EXPECT_LT(flat_distance(b->transform().position(), at), 1.5f);
        ASSERT_GE(until([b] { return b->transform().position().z > 25; }, 6), 0) << "and runs on";
        rt.reset();
    }
}

// A knocked bot whose first landing is spent and that comes down again on its back: the
// landing puts it into agent mode, and it is stood up on the mesh first so its agent takes hold.
TEST_F(Knocks, ALandingOnItsBackAfterTheKnockIsOverStandsTheBotUp) {
    game::PatrolAgent* b = runner(1);
    b->pervanekick({0, 0, 1}, 5000);
    ASSERT_TRUE(frames(2));
    const engine::Vec3 at = b->transform().position();
    b->inbounce = false;  // as after a first, bouncing landing
    b->transform().set_rotation(engine::Quat::euler(180, 30, 0));
    b->transform().set_position(at + engine::Vec3(0, 5.2f, 0));
    b->rb->set_velocity(engine::Vec3::zero());
    b->rb->set_angular_velocity(engine::Vec3::zero());
    ASSERT_GE(until([b] { return b->inagent; }, 2), 0) << "the landing puts it into agent mode";
    EXPECT_TRUE(b->agent->is_on_navmesh()) << "its agent took hold";
    EXPECT_GT(b->transform().up().y, 0.99f);
    ASSERT_GE(until([b] { return b->transform().position().z > 25; }, 6), 0) << "and runs on";
}

// A ball get-up that finds the bot where its agent cannot take hold (here on top of a
// post too narrow for the mesh) tries again until the bot is back on the course.
TEST_F(Knocks, BallGetUpOffTheMeshTriesAgainUntilItCanStand) {
    Course c;
    c.groups = {{{0, 0, 150}}};
    c.extra = {{{"name", "Post"}, {"tag", "ground"}, {"layer", 17}, {"position", {10, 1.5, 30}},
                {"scale", {1, 3, 1}}, {"components", json::array({{{"type", "BoxCollider"}}})}}};
    stage(3, c);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    release(b);
    ASSERT_TRUE(run(0.5f));
    b->injumpball = true;
    b->botballkick();
    ASSERT_TRUE(frames(2));  // the throw is spent; the bot is then set down on the post
    b->transform().set_rotation(engine::Quat::identity());
    b->transform().set_position({10, 3.1f, 30});
    b->rb->set_velocity(engine::Vec3::zero());
    b->rb->set_angular_velocity(engine::Vec3::zero());
    ASSERT_TRUE(run(3));
    EXPECT_FALSE(b->inagent) << "nothing to stand on";
    EXPECT_TRUE(b->injumpball && b->inbounce);
    // Pushed off the post back onto the floor: the next try gets it up.
    b->transform().set_position({10, 0.3f, 36});
    const float up = until([b] { return b->inagent; }, 1.5f);
    ASSERT_GE(up, 0) << "gets up once it stands on the mesh";
    EXPECT_LE(up, 0.5f + 2 * kStep);
    EXPECT_FALSE(b->injumpball || b->inbounce);
    ASSERT_GE(until([b] { return b->transform().position().z > 45; }, 4), 0) << "and runs on";
}

// Nothing calls it in a round; it throws the bot forward with a spin about its right axis.
TEST_F(Knocks, LoserKickThrowsForwardWithASpin) {
    game::PatrolAgent* b = runner(1);
    b->agent->set_enabled(false);
    ASSERT_TRUE(run(0.5f));
    b->loserkick();
    EXPECT_FALSE(b->inagent);
    EXPECT_EQ(b->rb->constraints(), 0u);
    engine::Vec3 dv = next_step_change(b);
    EXPECT_NEAR(engine::dot(dv, b->transform().forward()), per_step(b, b->kickforce), 0.3f);
    EXPECT_GT(std::abs(engine::dot(b->rb->angular_velocity(), b->transform().right())), 5);
}

}  // namespace
}  // namespace bots_test
