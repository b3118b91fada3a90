// Collision reports: phases, both sides, normals, points and ordering.
#include <algorithm>

#include "physics_fixture.hpp"

namespace engine::physics::testing {
namespace {

using ContactsTest = PhysicsTest;

// The ball's underside falls 1.5 m, about 0.55 s or 28 steps, so roughly half of the 60 steps are
// spent in contact. Sleep is disabled so that the resting ball keeps reporting.
TEST_F(ContactsTest, LandingBallReportsEnterThenOneStayPerStepThenExitOnBothSides) {
    const ColliderId floor = add_floor();
    BodyDesc desc;
    desc.never_sleep = true;
    ColliderId ball;
    const BodyId body = add_ball({0, 2, 0}, desc, &ball);
    run(60);

    const auto to_ball = reports_to(ball);
    ASSERT_FALSE(to_ball.empty());
    EXPECT_EQ(to_ball.front().event.phase, ContactPhase::Enter);
    EXPECT_EQ(count(ball, floor, ContactPhase::Enter), 1);
    EXPECT_EQ(count(floor, ball, ContactPhase::Enter), 1);
    // One report per pair and side in every step after the landing.
    const int landed = to_ball.front().step;
    // Both ends count: a landing in step 28 of 60 would give 60 - 28 + 1 = 33 reports.
    EXPECT_EQ(int(to_ball.size()), steps_run - landed + 1);
    for (size_t i = 1; i < to_ball.size(); ++i) {
        EXPECT_EQ(to_ball[i].event.phase, ContactPhase::Stay);
        // Tying each report to its step rules out a gap in one step hidden by a double report in
        // another.
        EXPECT_EQ(to_ball[i].step, landed + int(i));
    }

    const ContactEvent& enter = to_ball.front().event;
    EXPECT_EQ(enter.kind, ContactKind::Collision);
    EXPECT_EQ(enter.self_body, body);
    EXPECT_FALSE(enter.other_body.valid());
    ASSERT_GE(enter.point_count, 1);
    EXPECT_NEAR(enter.points[0].normal.y, 1.0f, 1e-3f);  // from the floor toward the ball
    EXPECT_NEAR(enter.points[0].point.y, 0.0f, 0.05f);
    // Falling at impact: the floor moves up relative to the ball.
    EXPECT_GT(enter.relative_velocity.y, 3.0f);
    // The floor's own report describes the same contact from its side, so the normal and relative
    // velocity change sign.
    for (const Recorded& r : log)
        if (r.event.self == floor && r.event.phase == ContactPhase::Enter) {
            ASSERT_GE(r.event.point_count, 1);
            EXPECT_NEAR(r.event.points[0].normal.y, -1.0f, 1e-3f);
            EXPECT_LT(r.event.relative_velocity.y, -3.0f);
        }

    // Lifted away: the exit comes in the step after the separation.
    world.set_position(body, {0, 5, 0});
    // Clearing after the move but before the step leaves only the reports of that one step in the
    // log.
    log.clear();
    run(1);
    EXPECT_EQ(count(ball, floor, ContactPhase::Exit), 1);
    EXPECT_EQ(count(floor, ball, ContactPhase::Exit), 1);
    // Just the two exits: no Stay from the old contact and no new Enter at y = 5.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ContactsTest, RunnerDrivenAlongTheFloorStaysInContactWithoutFlicker) {
    const ColliderId floor = add_floor();
    BodyDesc desc;
    // The centre starts at its rest height of 1, so the capsule touches the floor without a drop
    // or bounce.
    desc.position = {0, 1, -10};
    desc.never_sleep = true;
    desc.freeze_rotation = {true, false, true};
    const BodyId runner = world.create_body(desc);
    const ColliderId capsule = attach(runner, ShapeDesc::capsule(0.5f, 2.0f));
    for (int i = 0; i < 100; ++i) {
        // The current y velocity is passed back in, so the drive along z does not wipe out what
        // gravity and the floor contact did to the vertical motion.
        world.set_velocity(runner, {0, world.velocity(runner).y, 6});
        run(1);
    }
    // Unhindered, 100 steps at 6 m/s cover 12 m and end at z = 2; the lower bound leaves room for
    // friction within each step.
    EXPECT_GT(world.position(runner).z, 1.0f);
    EXPECT_EQ(count(capsule, floor, ContactPhase::Enter), 1);
    EXPECT_EQ(count(capsule, floor, ContactPhase::Exit), 0);
    // Every step after the Enter must give one Stay. With the first contact in step 1 that makes
    // 99.
    EXPECT_EQ(count(capsule, floor, ContactPhase::Stay), steps_run - reports_to(capsule).front().step);
}

// The centre falls 2.5 m, and a rebound reaches the square of the bounciness times that height.
// The maximum, 0.9, lifts it to about 0.5 + 0.81 * 2.5 = 2.5, while an average of 0.45 would give
// about 1.0, so the 1.5 limit separates the two rules.
TEST_F(ContactsTest, BouncinessCombinesByMaximum) {
    add_floor();  // bounciness 0
    BodyDesc desc;
    desc.position = {0, 3, 0};
    desc.never_sleep = true;
    const BodyId ball = world.create_body(desc);
    ColliderDesc c;
    c.body = ball;
    c.shape = ShapeDesc::sphere(0.5f);
    c.material = {0.6f, 0.9f};
    world.add_collider(c);
    float highest_after_bounce = 0;
    bool bounced = false;
    for (int i = 0; i < 120; ++i) {
        run(1);
        // Heights count only once the ball has moved upwards; otherwise the starting height of 3
        // would pass the test without a bounce.
        if (world.velocity(ball).y > 0) bounced = true;
        if (bounced) highest_after_bounce = std::max(highest_after_bounce, world.position(ball).y);
    }
    EXPECT_GT(highest_after_bounce, 1.5f);
}

TEST_F(ContactsTest, ReportsComeTriggersFirstThenCollisionsEachInCreationOrder) {
    const ColliderId floor = add_floor();
    const ColliderId zone = add_static_box({0, 0.5f, 0}, {5, 1, 5}, 0, true);
    std::vector<ColliderId> balls(3);
    BodyDesc desc;
    desc.never_sleep = true;
    // The balls are created from the last index to the first, so creation order is the reverse of
    // both array order and x position.
    for (int i = 2; i >= 0; --i) add_ball({float(i) * 2 - 2, 0.5f, 0}, desc, &balls[size_t(i)]);
    run(3);
    // This is the last step's list alone, not the recorded log of all three steps.
    const auto& events = world.events();
    ASSERT_EQ(events.size(), 12u);  // 3 trigger pairs + 3 floor pairs, two sides each
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(events[i].kind, ContactKind::Trigger);
    for (size_t i = 6; i < 12; ++i) EXPECT_EQ(events[i].kind, ContactKind::Collision);
    // Pairs by creation order (the last-made ball is balls[0]), lower side first.
    EXPECT_EQ(events[0].self, zone);
    EXPECT_EQ(events[0].other, balls[2]);
    EXPECT_EQ(events[1].self, balls[2]);
    EXPECT_EQ(events[6].self, floor);
    EXPECT_EQ(events[6].other, balls[2]);
    // Each pair takes two entries and collisions start at 6, so the third floor pair begins at 6 +
    // 2 * 2 = 10.
    EXPECT_EQ(events[10].other, balls[0]);
}

// The surfaces are 1 m apart and close at 10 m/s, so the balls meet after about 0.1 s, or 5 of the
// 15 steps.
TEST_F(ContactsTest, DynamicBodiesReportEachOtherWithOpposedNormals) {
    BodyDesc desc = floating();
    ColliderId a, b;
    const BodyId left = add_ball({-1, 0, 0}, desc, &a);
    const BodyId right = add_ball({1, 0, 0}, desc, &b);
    world.set_velocity(left, {5, 0, 0});
    world.set_velocity(right, {-5, 0, 0});
    run(15);
    ASSERT_EQ(count(a, b, ContactPhase::Enter), 1);
    for (const Recorded& r : log) {
        if (r.event.phase != ContactPhase::Enter) continue;
        ASSERT_GE(r.event.point_count, 1);
        const float nx = r.event.points[0].normal.x;
        // On a's report the normal points from b to a, along -x; on b's report it points along +x
        // and is negated, so one expected value serves both sides.
        EXPECT_NEAR(r.event.self == a ? nx : -nx, -1.0f, 1e-3f);  // other -> self
        // The right-hand body is the other body in a's report and the own body in b's.
        EXPECT_EQ(r.event.self == a ? r.event.other_body : r.event.self_body, right);
    }
}

}  // namespace
}  // namespace engine::physics::testing
