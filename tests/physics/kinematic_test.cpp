// Kinematic bodies: scripted motion that pushes, and the reports they get.
#include <cmath>

#include "physics_fixture.hpp"

namespace engine::physics::testing {
namespace {

// A scripted box and a ball in its way. The script members are plain function pointers, so the
// lambdas in the table cannot capture anything.
struct PushCase {
    const char* name;
    Vec3 kinematic_at;
    Vec3 half_extents;
    Vec3 ball_at;
    // Pose of the kinematic body at time t, written with move_position/move_rotation.
    Vec3 (*position_at)(float t);
    // Yaw in degrees at time t.
    float (*yaw_at)(float t);
};

class KinematicPush : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(KinematicPush, ScriptedMotionPushesADynamicBody) {
    const PushCase& c = GetParam();
    add_floor();
    BodyDesc kin;
    kin.kinematic = true;
    kin.position = c.kinematic_at;
    const BodyId pusher = world.create_body(kin);
    attach(pusher, ShapeDesc::box(c.half_extents));
    BodyDesc ball_desc;
    ball_desc.never_sleep = true;
    const BodyId ball = add_ball(c.ball_at, ball_desc);
    run(10);  // settle
    // Taken after settling, so that movement from the ball coming to rest is not counted as a
    // push.
    const Vec3 start = world.position(ball);

    float t = 0;
    for (int i = 0; i < 75; ++i) {
        // Time advances before the move, because the target is the pose the body should have at
        // the end of the coming step.
        t += kStep;
        // Both targets must be set before the step that carries them out, and again for every
        // further step.
        world.move_position(pusher, c.position_at(t));
        world.move_rotation(pusher, Quat::euler(0, c.yaw_at(t), 0));
        run(1);
        // Moved, not teleported: the body follows the script exactly.
        EXPECT_NEAR(world.position(pusher).x, c.position_at(t).x, 1e-4f);
    }
    EXPECT_GT(distance(world.position(ball), start), 0.5f);
    EXPECT_GT(world.position(ball).y, 0.3f);  // pushed along the floor, not through it
}

// In 75 steps, or 1.5 s, the moving box goes from x = -2 to 2.5 and its front face to 3, well past
// the ball's start at 0. The rotating bar turns 135 degrees; its half length of 2 exceeds the
// ball's 1.8 m distance from the axis, so it sweeps into the ball.
INSTANTIATE_TEST_SUITE_P(
    Table, KinematicPush,
    ::testing::Values(
        PushCase{"Moving", {-2, 0.5f, 0}, {0.5f, 0.5f, 1.0f}, {0, 0.5f, 0},
                 [](float t) { return Vec3{-2 + 3 * t, 0.5f, 0}; }, [](float) { return 0.0f; }},
        PushCase{"Rotating", {0, 0.5f, 0}, {2.0f, 0.3f, 0.2f}, {1.5f, 0.5f, -1.0f},
                 [](float) { return Vec3{0, 0.5f, 0}; }, [](float t) { return 90.0f * t; }}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

using KinematicReports = PhysicsTest;

TEST_F(KinematicReports, NoCollisionReportFromAStaticFloorButFromDynamicBodiesAndTriggers) {
    const ColliderId floor = add_floor();
    // The zone spans y = -1 to 3, so the slab and the falling ball are both inside it from the
    // start.
    const ColliderId zone = add_static_box({0, 1, 0}, {2, 2, 2}, 0, true);
    BodyDesc kin;
    kin.kinematic = true;
    // The slab's underside lies at 0.45 - 0.5 = -0.05, so a real overlap exists that must go
    // unreported.
    kin.position = {0, 0.45f, 0};  // sunk slightly into the floor
    const BodyId platform = world.create_body(kin);
    const ColliderId slab = attach(platform, ShapeDesc::box({1, 0.5f, 1}));
    BodyDesc ball_desc;
    ball_desc.never_sleep = true;
    ColliderId ball;
    add_ball({0, 2.5f, 0}, ball_desc, &ball);
    for (int i = 0; i < 60; ++i) {
        // The slow drift, 0.118 m in total, keeps the platform moving without carrying it out from
        // under the ball.
        world.move_position(platform, {0.002f * float(i), 0.45f, 0});
        run(1);
    }
    for (const Recorded& r : log) {
        // Both directions are checked in every phase, since each pair reports once per side.
        EXPECT_FALSE(r.event.self == slab && r.event.other == floor);
        EXPECT_FALSE(r.event.self == floor && r.event.other == slab);
    }
    // Exactly one Enter also means that the platform's motion does not break and restart the
    // contact.
    EXPECT_EQ(count(slab, ball, ContactPhase::Enter), 1);
    EXPECT_EQ(count(ball, slab, ContactPhase::Enter), 1);
    EXPECT_EQ(count(slab, zone, ContactPhase::Enter), 1);
    EXPECT_EQ(count(zone, slab, ContactPhase::Enter), 1);
}

}  // namespace
}  // namespace engine::physics::testing
