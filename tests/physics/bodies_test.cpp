// Bodies at rest, velocity writes, constraints, speed caps and determinism.
#include <cstring>

#include "physics_fixture.hpp"

namespace engine::physics::testing {
namespace {

using BodiesTest = PhysicsTest;

// The floor sits on layer 17 and the capsule on the default layer 0, so the layer mask alone
// decides what a ray can hit. The capsule's centre falls from y = 3 to y = 1, about 0.64 s or 32
// steps, which leaves most of the 100 steps for settling.
TEST_F(BodiesTest, CapsuleRestsOnLayer17FloorAndItsGroundRayHitsTheFloor) {
    const ColliderId floor = add_floor(17);
    BodyDesc desc;
    desc.position = {0, 3, 0};
    // Without the lock the capsule could tip over, and its rest height would no longer be half its
    // length.
    desc.freeze_rotation = AxisLock::all();
    desc.never_sleep = true;
    const BodyId runner = world.create_body(desc);
    const ColliderId capsule = attach(runner, ShapeDesc::capsule(0.5f, 2.0f));
    run(100);

    // Total height 2: the centre rests one metre above the floor.
    EXPECT_NEAR(world.position(runner).y, 1.0f, 0.03f);
    // The second capsule argument is the full height including the caps, so the half extent along
    // y is 2.0 / 2 = 1.
    EXPECT_NEAR(world.collider_bounds(capsule).extents().y, 1.0f, 1e-4f);

    // The ray starts at the capsule's centre and is 1.5 m long, enough to pass the floor 1 m
    // below.
    const auto hit = world.raycast(world.position(runner), Vec3::down(), 1.5f, 1u << 17);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, floor);
    // A collider made without a body reports an invalid body handle.
    EXPECT_FALSE(hit->body.valid());
    EXPECT_NEAR(hit->distance, 1.0f, 0.03f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    // The capsule itself (layer 0, containing the origin) is never the hit.
    EXPECT_FALSE(world.raycast(world.position(runner), Vec3::down(), 1.5f, 1u << 0).has_value());
}

// A velocity write shows up at once, while forces wait in a queue for the next step. The exact
// comparisons rely on floating(), which turns gravity off.
TEST_F(BodiesTest, SetVelocityReplacesAtOnceAndPendingForcesStillAdd) {
    const BodyId body = add_ball({0, 0, 0}, floating());
    world.set_velocity(body, {5, 0, 0});
    run(1);
    world.set_velocity(body, {0, 0, 2});
    EXPECT_EQ(world.velocity(body), (Vec3{0, 0, 2}));
    run(1);
    EXPECT_EQ(world.velocity(body), (Vec3{0, 0, 2}));

    // The write replaces the stored velocity but leaves the queued change alone: {1, 0, 0} plus
    // {0, 3, 0} gives {1, 3, 0} after the step.
    world.add_force(body, {0, 3, 0}, ForceMode::VelocityChange);
    world.set_velocity(body, {1, 0, 0});
    run(1);
    EXPECT_EQ(world.velocity(body), (Vec3{1, 3, 0}));
}

// Gravity is on throughout, so the body hanging still at y = 5 shows that the kinematic flag
// overrides it too.
TEST_F(BodiesTest, KinematicBodyIgnoresForcesAndVelocityWritesAndReturnsToDynamicAtRest) {
    BodyDesc desc = floating();
    desc.use_gravity = true;
    desc.kinematic = true;
    const BodyId body = add_ball({0, 5, 0}, desc);
    world.add_force(body, {100, 0, 0}, ForceMode::Impulse);
    world.set_velocity(body, {0, 0, 10});
    run(5);
    EXPECT_EQ(world.position(body), (Vec3{0, 5, 0}));
    EXPECT_EQ(world.velocity(body), Vec3::zero());

    world.set_kinematic(body, false);
    EXPECT_EQ(world.velocity(body), Vec3::zero());
    run(1);
    // One step of gravity gives -9.81 * 0.02 = -0.1962. The exact zero in x proves that the
    // earlier impulse was dropped and not held back until the body became dynamic.
    EXPECT_NEAR(world.velocity(body).y, -9.81f * kStep, 1e-5f);
    EXPECT_EQ(world.velocity(body).x, 0.0f);
}

TEST_F(BodiesTest, GravitySwitchRemovesOnlyEngineGravity) {
    BodyDesc desc = floating();
    desc.use_gravity = true;
    const BodyId body = add_ball({0, 0, 0}, desc);
    // With engine gravity off, the caller's own acceleration must still act: 1 * 0.02 = 0.02 after
    // one step.
    world.set_use_gravity(body, false);
    world.add_force(body, {0, 1, 0}, ForceMode::Acceleration);
    run(1);
    EXPECT_NEAR(world.velocity(body).y, kStep, 1e-6f);
    world.set_use_gravity(body, true);
    run(1);
    // The acceleration was used up by the first step, so only gravity is added here: 0.02 - 0.1962
    // = -0.1762.
    EXPECT_NEAR(world.velocity(body).y, kStep - 9.81f * kStep, 1e-5f);
}

TEST_F(BodiesTest, TorqueOnBodyFrozenInXAndZSpinsItOnlyAboutY) {
    BodyDesc desc = floating();
    desc.freeze_rotation = {true, false, true};
    desc.position = {0, 0, 0};
    const BodyId body = world.create_body(desc);
    // Three different half extents give each axis its own inertia, so an error in mapping torque
    // between body and world axes would not cancel out as it would for a ball.
    attach(body, ShapeDesc::box({1.0f, 0.3f, 0.6f}));
    for (int i = 0; i < 20; ++i) {
        world.add_torque(body, {4, 3, -5});
        // The relative torque has no y part. Since the body can turn only about y, this torque
        // stays in the world xz plane and must be removed entirely by the locks.
        world.add_relative_torque(body, {2, 0, 2});
        run(1);
        EXPECT_EQ(world.angular_velocity(body).x, 0.0f);
        EXPECT_EQ(world.angular_velocity(body).z, 0.0f);
    }
    EXPECT_GT(world.angular_velocity(body).y, 0.1f);
    const Vec3 up = world.rotation(body).up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

TEST_F(BodiesTest, FreezingRotationKeepsTheCurrentTilt) {
    BodyDesc desc = floating();
    desc.rotation = Quat::euler(20, 0, 0);
    const BodyId body = add_ball({0, 0, 0}, desc);
    world.set_angular_velocity(body, {1, 2, 3});
    // The locks clear the x and z spin immediately, before any step runs, and keep y.
    world.set_constraints(body, {true, false, true}, {});
    EXPECT_EQ(world.angular_velocity(body), (Vec3{0, 2, 0}));
    // The remaining 2 rad/s turns the body by about 0.4 rad in ten steps. That changes its yaw but
    // must leave the 20 degree tilt about x, which a lock that reset the rotation would lose.
    run(10);
    EXPECT_NEAR(world.rotation(body).euler_angles().x, 20.0f, 1e-3f);
}

// The cap limits the length of the whole vector, not each axis, and is 7 rad/s unless set
// otherwise.
TEST_F(BodiesTest, MaxAngularSpeedClampsAHugeTorque) {
    const BodyId body = add_ball({0, 0, 0}, floating());
    for (int i = 0; i < 5; ++i) {
        world.add_torque(body, {1e6f, -2e6f, 5e5f});
        run(1);
        EXPECT_LE(world.angular_velocity(body).length(), 7.0f + 1e-4f);
    }
    EXPECT_NEAR(world.angular_velocity(body).length(), 7.0f, 1e-3f);

    world.set_max_angular_speed(body, 20.0f);
    // Raising the cap adds no spin by itself, so a new torque is needed to reach the new limit.
    world.add_torque(body, {1e6f, 0, 0});
    run(1);
    EXPECT_NEAR(world.angular_velocity(body).length(), 20.0f, 1e-3f);
}

TEST_F(BodiesTest, LinearDragFollowsTheEngineRule) {
    BodyDesc desc = floating();
    desc.linear_drag = 2.0f;
    const BodyId body = add_ball({0, 0, 0}, desc);
    world.set_velocity(body, {10, 0, 0});
    run(1);
    // Drag divides the speed: 10 / 1.04 = 9.615. Multiplying by 1 - 0.04 would give 9.6, which the
    // tolerance tells apart.
    EXPECT_NEAR(world.velocity(body).x, 10.0f / (1.0f + kStep * 2.0f), 1e-4f);
}

// A detection mode and whether a ball using it is expected to end up beyond the wall.
struct DetectionCase {
    CollisionDetection mode;
    bool passes_wall;
};

class FastBall : public PhysicsTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(FastBall, ContinuousDetectionStopsTunnellingThroughAThinWall) {
    // The wall fills z = 4.9 to 5.1. At 3 m per step the ball stands at 0, 3 and 6, so it overlaps
    // the wall at no step end and only a swept or predictive test can notice it.
    add_static_box({0, 0, 5}, {2, 2, 0.1f});
    BodyDesc desc = floating();
    desc.detection = GetParam().mode;
    desc.position = {0, 0, 0};
    const BodyId ball = world.create_body(desc);
    attach(ball, ShapeDesc::sphere(0.1f));
    world.set_velocity(ball, {0, 0, 150});  // 3 m per step
    run(5);
    EXPECT_EQ(world.position(ball).z > 5.0f, GetParam().passes_wall);
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBall,
                         ::testing::Values(DetectionCase{CollisionDetection::Discrete, true},
                                           DetectionCase{CollisionDetection::Continuous, false},
                                           DetectionCase{CollisionDetection::ContinuousSpeculative, false}));

TEST_F(BodiesTest, StaleHandlesAreHarmless) {
    const BodyId body = add_ball({0, 0, 0}, floating());
    world.destroy_body(body);
    EXPECT_FALSE(world.is_alive(body));
    world.set_velocity(body, {1, 0, 0});
    world.add_force(body, {1, 0, 0});
    EXPECT_EQ(world.position(body), Vec3::zero());
    // The freed slot is used again with the same index, so equality must depend on more than the
    // index for the old handle to stay dead.
    const BodyId reused = add_ball({1, 0, 0}, floating());
    EXPECT_EQ(reused.index, body.index);
    EXPECT_FALSE(reused == body);
    EXPECT_FALSE(world.is_alive(body));
    // The velocity and force sent through the dead handle must not reach the slot's new owner.
    run(1);
    EXPECT_EQ(world.velocity(reused), Vec3::zero());
}

// The same calls in two worlds must give bit-identical poses and report streams.
TEST(PhysicsDeterminism, SameCallsGiveIdenticalResults) {
    // Each call builds its own world, so the two runs share no state and differ only if the engine
    // itself is not repeatable.
    auto simulate = [](std::vector<Vec3>& poses, std::vector<ContactEvent>& events) {
        PhysicsWorld world(kStep);
        ColliderDesc floor;
        floor.shape = ShapeDesc::box({20, 0.5f, 20});
        floor.position = {0, -0.5f, 0};
        world.add_collider(floor);
        // The trigger fills y = 0 to 2 above the floor, so falling bodies add trigger reports to
        // the stream as well as collisions.
        ColliderDesc zone;
        zone.shape = ShapeDesc::box({3, 1, 3});
        zone.position = {0, 1, 0};
        zone.is_trigger = true;
        world.add_collider(zone);
        std::vector<BodyId> bodies;
        for (int i = 0; i < 12; ++i) {
            BodyDesc d;
            // Four columns in x and three rows in z, each body 0.9 m higher than the last. For i =
            // 5 this gives {-0.3, 5.5, 0.6}.
            d.position = {float(i % 4) * 0.7f - 1.0f, 1.0f + float(i) * 0.9f, float(i / 4) * 0.6f};
            d.rotation = Quat::euler(float(i) * 17.0f, float(i) * 31.0f, 0);
            d.never_sleep = true;
            const BodyId b = world.create_body(d);
            ColliderDesc c;
            c.body = b;
            c.shape = i % 2 ? ShapeDesc::box({0.4f, 0.3f, 0.5f}) : ShapeDesc::capsule(0.3f, 1.2f);
            world.add_collider(c);
            bodies.push_back(b);
        }
        for (int s = 0; s < 150; ++s) {
            world.add_explosion_force(bodies[size_t(s % 12)], 3.0f, {0, 0, 0}, 6.0f, 1.0f,
                                      ForceMode::Impulse);
            world.step(kStep);
            // The event list covers one step only, so it has to be copied before the next step.
            events.insert(events.end(), world.events().begin(), world.events().end());
        }
        for (BodyId b : bodies) {
            poses.push_back(world.position(b));
            // A Vec3 holds x, y and z; for a unit quaternion these fix w up to its sign.
            const Quat q = world.rotation(b);
            poses.push_back({q.x, q.y, q.z});
        }
    };
    std::vector<Vec3> poses_a, poses_b;
    std::vector<ContactEvent> events_a, events_b;
    simulate(poses_a, events_a);
    simulate(poses_b, events_b);
    ASSERT_EQ(poses_a.size(), poses_b.size());
    // Comparing bytes is stricter than comparing floats: even 0.0 and -0.0 count as different.
    EXPECT_EQ(std::memcmp(poses_a.data(), poses_b.data(), poses_a.size() * sizeof(Vec3)), 0);
    ASSERT_EQ(events_a.size(), events_b.size());
    // Two empty streams would match without proving anything.
    ASSERT_FALSE(events_a.empty());
    for (size_t i = 0; i < events_a.size(); ++i) {
        ASSERT_EQ(events_a[i].self, events_b[i].self) << i;
        ASSERT_EQ(events_a[i].other, events_b[i].other) << i;
        ASSERT_EQ(events_a[i].phase, events_b[i].phase) << i;
        // Equal counts must be established first, because the count sets how many bytes are
        // compared below. Array entries past the count are left out.
        ASSERT_EQ(events_a[i].point_count, events_b[i].point_count) << i;
        ASSERT_EQ(std::memcmp(events_a[i].points.data(), events_b[i].points.data(),
                              sizeof(ContactPoint) * events_a[i].point_count),
                  0)
            << i;
    }
}

}  // namespace
}  // namespace engine::physics::testing
