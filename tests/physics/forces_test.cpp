// Force modes, torques and explosions, measured as the velocity change of one step.
#include <functional>

#include "physics_fixture.hpp"

namespace engine::physics::testing {
namespace {

// A 2 kg ball of radius 0.5 (inertia 0.4 m r^2 = 0.2) floating at the origin.
constexpr float kMass = 2.0f;
// The 0.25 is the radius squared, so this must change together with the sphere made in the test.
constexpr float kInertia = 0.4f * kMass * 0.25f;

// One row of the table: the calls to make on a resting body and the velocities expected after a
// single step. The name also becomes the test's name, so it must be unique and hold only
// characters that are valid there.
struct ForceCase {
    const char* name;
    std::function<void(PhysicsWorld&, BodyId)> apply;
    Vec3 linear;   // expected velocity change after one step
    Vec3 angular;  // expected angular velocity change
};

// A quarter turn about y carries the body's z axis onto the world x axis, so a force taken in the
// wrong frame ends up on the wrong axis.
const Quat kTurned = Quat::euler(0, 90, 0);

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Each row gets a new world and a body at rest without gravity, so the velocities after the step
// are exactly the changes caused by the row's calls.
TEST_P(ForceModes, ChangeVelocityByTheirFormula) {
    const ForceCase& c = GetParam();
    PhysicsWorld world(kStep);
    BodyDesc desc = floating();
    desc.mass = kMass;
    desc.rotation = kTurned;
    const BodyId body = world.create_body(desc);
    ColliderDesc collider;
    collider.body = body;
    collider.shape = ShapeDesc::sphere(0.5f);
    world.add_collider(collider);

    // The calls only queue their effect; the step that follows turns it into velocity.
    c.apply(world, body);
    world.step(kStep);
    const Vec3 v = world.velocity(body);
    const Vec3 w = world.angular_velocity(body);
    EXPECT_NEAR(v.x, c.linear.x, 1e-5f);
    EXPECT_NEAR(v.y, c.linear.y, 1e-5f);
    EXPECT_NEAR(v.z, c.linear.z, 1e-5f);
    EXPECT_NEAR(w.x, c.angular.x, 1e-4f);
    EXPECT_NEAR(w.y, c.angular.y, 1e-4f);
    EXPECT_NEAR(w.z, c.angular.z, 1e-4f);
}

// With mass 2 and a step of 0.02 the four modes give clearly different x velocities: Force 10 *
// 0.02 / 2 = 0.1, Acceleration 0.2, Impulse 10 / 2 = 5 and VelocityChange 10.
const Vec3 F{10, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(
        ForceCase{"Force", [](PhysicsWorld& w, BodyId b) { w.add_force(b, F, ForceMode::Force); },
                  F * (kStep / kMass), {}},
        ForceCase{"Acceleration",
                  [](PhysicsWorld& w, BodyId b) { w.add_force(b, F, ForceMode::Acceleration); },
                  F * kStep, {}},
        ForceCase{"Impulse", [](PhysicsWorld& w, BodyId b) { w.add_force(b, F, ForceMode::Impulse); },
                  F / kMass, {}},
        ForceCase{"VelocityChange",
                  [](PhysicsWorld& w, BodyId b) { w.add_force(b, F, ForceMode::VelocityChange); },
                  F, {}},
        ForceCase{"ForceAddedTwiceBeforeAStep",
                  [](PhysicsWorld& w, BodyId b) {
                      // Forces in one step add up and do not replace each other: 2 * 10 * 0.02 / 2
                      // = 0.2.
                      w.add_force(b, F);
                      w.add_force(b, F);
                  },
                  F * (2 * kStep / kMass), {}},
        ForceCase{"MassChangeAfterTheCallKeepsTheCallsMass",
                  [](PhysicsWorld& w, BodyId b) {
                      w.add_force(b, F, ForceMode::Impulse);
                      // The mass is applied when a force is added, not when the step runs. The
                      // first impulse gives 10 / 2 = 5 and the second 10 / 8 = 1.25, together
                      // 6.25; dividing both by the final mass would give 2.5.
                      w.set_mass(b, 8.0f);
                      w.add_force(b, F, ForceMode::Impulse);
                  },
                  F / kMass + F / 8.0f, {}},
        ForceCase{"RelativeForceTurnsWithTheBody",
                  [](PhysicsWorld& w, BodyId b) {
                      w.add_relative_force(b, {0, 0, 4}, ForceMode::VelocityChange);
                  },
                  kTurned * Vec3{0, 0, 4}, {}},
        ForceCase{"TorqueUsesWorldInertia",
                  [](PhysicsWorld& w, BodyId b) { w.add_torque(b, {0, 1, 0}); },
                  {}, Vec3{0, kStep / kInertia, 0}},
        ForceCase{"AngularVelocityChangeIgnoresInertia",
                  [](PhysicsWorld& w, BodyId b) {
                      // The value is taken directly as 3 rad/s. Dividing by the inertia of 0.2
                      // would give 15.
                      w.add_torque(b, {0, 0, 3}, ForceMode::VelocityChange);
                  },
                  {}, Vec3{0, 0, 3}},
        ForceCase{"ImpulseAtPositionAddsTheArmTorque",
                  [](PhysicsWorld& w, BodyId b) {
                      // The arm {0, 1, 0} crossed with the force {0, 0, 1} is {1, 0, 0}. Divided
                      // by the inertia of 0.2 that is 5 rad/s, below the default spin cap of 7,
                      // and the push itself adds 1 / 2 = 0.5 m/s along z.
                      w.add_force_at_position(b, {0, 0, 1}, {0, 1, 0}, ForceMode::Impulse);
                  },
                  Vec3{0, 0, 1} / kMass, Vec3{1, 0, 0} / kInertia}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST(ForceTiming, ForcesBetweenStepsUseTheFixedStepNotTheCallerDelta) {
    PhysicsWorld world(kStep);
    const BodyId body = world.create_body(floating());
    // Three "frames" without a step pile up for the next step.
    world.add_force(body, {1, 0, 0});
    world.add_force(body, {1, 0, 0});
    world.add_force(body, {1, 0, 0});
    // Queued forces are not visible in the velocity until a step has run.
    EXPECT_EQ(world.velocity(body), Vec3::zero());
    world.step(kStep);
    // Three forces of 1 on a mass of 1 give 3 * 0.02 = 0.06, however many frames they were spread
    // over.
    EXPECT_NEAR(world.velocity(body).x, 3 * kStep, 1e-6f);
    world.step(kStep);
    // The first step emptied the queue, so the second leaves the speed unchanged.
    EXPECT_NEAR(world.velocity(body).x, 3 * kStep, 1e-6f);
}

class ExplosionTest : public PhysicsTest {};

// Strength falls linearly with the distance from the explosion to the closest point of the body's
// collider, not to its centre, and ends at the radius.
TEST_F(ExplosionTest, FallsOffWithDistanceAndSkipsFarAndKinematicBodies) {
    const Vec3 centre{0, 0, 0};
    const float radius = 5.0f, force = 10.0f;
    const BodyId near_body = add_ball({2.5f, 0, 0}, floating());   // closest point 2 m away
    const BodyId mid_body = add_ball({0, 0, 4.5f}, floating());    // 4 m away
    const BodyId far_body = add_ball({0, 0, -5.6f}, floating());   // 5.1 m: out of range
    BodyDesc kin = floating();
    kin.kinematic = true;
    // As close as the near ball, so only the kinematic flag can explain why it does not move.
    const BodyId kinematic = add_ball({-2.5f, 0, 0}, kin);
    for (BodyId b : {near_body, mid_body, far_body, kinematic})
        world.add_explosion_force(b, force, centre, radius, 0, ForceMode::Impulse);
    run(1);

    const Vec3 near_v = world.velocity(near_body);
    // At 2 m of 5 the factor is 1 - 0.4 = 0.6, giving 6 m/s for a mass of 1; at 4 m it is 0.2,
    // giving 2 m/s.
    EXPECT_NEAR(near_v.x, force * (1 - 2.0f / radius), 1e-3f);
    EXPECT_NEAR(near_v.y, 0, 1e-4f);
    EXPECT_NEAR(world.velocity(mid_body).z, force * (1 - 4.0f / radius), 1e-3f);
    EXPECT_GT(near_v.length(), world.velocity(mid_body).length());
    // Pushed through its centre: no spin.
    EXPECT_NEAR(world.angular_velocity(near_body).length(), 0, 1e-3f);
    EXPECT_EQ(world.velocity(far_body), Vec3::zero());
    EXPECT_EQ(world.velocity(kinematic), Vec3::zero());
    EXPECT_EQ(world.position(kinematic), (Vec3{-2.5f, 0, 0}));
}

// The upwards modifier lowers the point the push comes from, which tilts the push upwards.
TEST_F(ExplosionTest, UpwardsModifierLiftsAndACentreInsideUsesTheCentreOfMass) {
    const BodyId side = add_ball({3, 0, 0}, floating());
    world.add_explosion_force(side, 10, {0, 0, 0}, 10, 2.0f, ForceMode::VelocityChange);
    // Each explosion call acts on the one body it names, so the two set-ups share a world without
    // affecting each other.
    const BodyId around = add_ball({0, 10, 0}, floating());
    world.add_explosion_force(around, 10, {0.2f, 10, 0}, 10, 0, ForceMode::VelocityChange);
    run(1);
    const Vec3 v = world.velocity(side);
    // Direction from (0,-2,0) to the closest point (2.5,0,0).
    EXPECT_NEAR(v.y / v.x, 2.0f / 2.5f, 1e-3f);
    // Centre inside: applied at the centre of mass (0.2 m from the centre), pushing away.
    EXPECT_NEAR(world.velocity(around).x, -10.0f * (1 - 0.2f / 10), 1e-3f);
}

}  // namespace
}  // namespace engine::physics::testing
