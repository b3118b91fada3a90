// Bodies through the component layer and the real frame loop: landing, ground
// rays, script teleports, time scale 0, kinematic pushers, constraints from JSON.
#include <gmock/gmock.h>

#include "scene_fixture.hpp"

namespace physics_scene {
namespace {

using engine::Vec3;
using ::testing::HasSubstr;

class SceneBodyTest : public SceneTest {};

TEST_F(SceneBodyTest, CapsuleRunnerLandsOnTheFloorAndTheGroundRayHitsOnlyThroughLayer17) {
    engine::GameObject* ground = floor();
    engine::GameObject* r = runner("runner", {0, 2, 0});
    auto* rb = r->get_component<engine::Rigidbody>();
    steps(100);

    // At rest the transform is 1 m above the floor. The next check ties it to the body's own
    // position, which the step writes back to the transform.
    EXPECT_NEAR(r->transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(rb->position().y, r->transform().position().y, 1e-5f);
    EXPECT_NEAR(rb->velocity().length(), 0.0f, 0.05f);

    // The ray starts inside the runner's own capsule, which a ray never hits.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::physics::raycast(*world, r->transform().position(), Vec3::down(), 1.5f,
                                         1u << kFloorLayer, &hit));
    EXPECT_EQ(hit.game_object, ground);
    EXPECT_EQ(hit.collider, ground->get_component<engine::BoxCollider>());
    // The floor has a collider but no Rigidbody, so the hit names its object and collider and
    // leaves the body null.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.03f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // Even with every layer allowed, the runner's own capsule does not block the ray, because the
    // ray starts inside it.
    EXPECT_TRUE(engine::physics::raycast(*world, r->transform().position(), Vec3::down(), 1.5f,
                                         engine::physics::all_layers));
    EXPECT_FALSE(engine::physics::raycast(*world, r->transform().position(), Vec3::down(), 1.5f, 1u << 3));
    // The floor is about 1 m below the origin, so a ray of 0.9 ends roughly 0.1 short of it.
    EXPECT_FALSE(engine::physics::raycast(*world, r->transform().position(), Vec3::down(), 0.9f, 1u << kFloorLayer));
    // This line starts above the runner and crosses its capsule from outside, so only the layer
    // mask keeps the runner from being the hit.
    EXPECT_TRUE(engine::physics::linecast(*world, {0, 5, 0}, {0, -5, 0}, 1u << kFloorLayer, &hit));
    EXPECT_EQ(hit.game_object, ground);
    // The sphere reaches the feet of the standing runner as well; ElementsAre demands that the
    // floor's collider is the sole result.
    EXPECT_THAT(engine::physics::overlap_sphere(*world, {0, 0, 0}, 0.2f, 1u << kFloorLayer),
                ::testing::ElementsAre(ground->get_component<engine::BoxCollider>()));
}

TEST_F(SceneBodyTest, ScriptTeleportReachesPhysicsBeforeTheNextStepAndKeepsTheVelocity) {
    floor();
    engine::GameObject* r = runner("runner", {0, 0, 0});
    auto* rb = r->get_component<engine::Rigidbody>();
    steps(10);
    rb->set_velocity({2, 0, 0});
    // The write goes to the transform, not to the Rigidbody. It has to be copied to the body
    // before the step integrates: x is then 10 + 2 * kStep, while a copy made after the step would
    // leave it at 10.
    r->transform().set_position({10, 5, 3});
    steps(1);
    // One step from the new pose: moved by the velocity, not from the old place.
    EXPECT_NEAR(rb->position().x, 10 + 2 * kStep, 1e-3f);
    EXPECT_NEAR(rb->position().z, 3, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5, 0.01f);
    EXPECT_NEAR(r->transform().position().x, rb->position().x, 1e-5f);
    // Our own write-back is not a script move: the body keeps falling freely.
    steps(5);
    // Gravity has to add up over the steps since the teleport. The speed would stay near zero if
    // something reset it each frame.
    EXPECT_LT(rb->velocity().y, -0.5f);
}

TEST_F(SceneBodyTest, TimeScaleZeroRunsNoStepAndSendsNoReport) {
    floor();
    engine::GameObject* r = runner("runner", {0, 0.5f, 0});
    probe(r);
    // The runner stands inside this zone, so every running step would produce trigger reports.
    // That makes an empty list below a real sign that no step ran.
    trigger("zone", {0, 1, 0}, {4, 4, 4});
    steps(2);
    world->set_time_scale(0);
    steps(1);  // the scale takes effect from the next frame
    // Clearing must come after the extra frame, which still runs at the old scale and may report.
    // The position is taken after it for the same reason, so it can be compared exactly.
    reports().clear();
    Vec3 before = r->transform().position();
    steps(30);
    EXPECT_EQ(r->transform().position(), before);
    EXPECT_TRUE(reports().empty());
    world->set_time_scale(1);
    // Two frames are needed, since the restored scale again takes effect one frame late.
    steps(2);
    EXPECT_FALSE(reports().empty());
}

TEST_F(SceneBodyTest, KinematicPusherShovesARunnerAndGetsNoReportFromTheStaticFloor) {
    floor();
    engine::GameObject* pusher = runner("pusher", {-2, 0, 0}, /*kinematic=*/true);
    engine::GameObject* r = runner("runner", {0, 0, 0});
    probe(pusher);
    auto* krb = pusher->get_component<engine::Rigidbody>();
    steps(5);
    for (int i = 0; i < 60; ++i) {
        // Each target is built on the position reached so far, so a shortfall in one frame would
        // carry into the end result. Sixty moves of 0.05 add 3 m: from x = -2 to 1.
        krb->move_position(krb->position() + Vec3{0.05f, 0, 0});
        steps(1);
    }
    // The pusher reached every target (3 m), the runner was shoved ahead of it.
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-3f);
    // The runner started at x = 0 and the pusher's centre ends at 1, so without a shove the pusher
    // would have gone right through it.
    EXPECT_GT(r->transform().position().x, 1.5f);
    EXPECT_TRUE(reports_of("pusher.collision_enter:floor").empty());
    EXPECT_TRUE(reports_of("pusher.collision_stay:floor").empty());
    // The same probe does report the dynamic runner, which proves that the empty floor lists above
    // are not due to a probe that hears nothing.
    EXPECT_FALSE(reports_of("pusher.collision_enter:runner").empty()) << ::testing::PrintToString(reports());
}

TEST_F(SceneBodyTest, ConstraintsAndBodyFieldsLoadFromATemplate) {
    write("prefabs/ball.json", R"({"name": "ball", "components": [
        {"type": "Rigidbody", "mass": 2, "drag": 0.5, "useGravity": false,
         "constraints": ["FreezeRotationX", "FreezeRotationZ"], "collisionDetectionMode": "Continuous"},
        {"type": "SphereCollider", "radius": 0.5, "material": "rubberplayer"}]})");
    // A failed load gives a null object and leaves the reason in world->error(), so the assertion
    // prints that text.
    engine::GameObject* o = world->instantiate(world->prefab("prefabs/ball"), {0, 3, 0}, engine::Quat::identity());
    ASSERT_NE(o, nullptr) << world->error();
    auto* rb = o->get_component<engine::Rigidbody>();
    // The names in the JSON list are combined into one bit mask.
    EXPECT_EQ(rb->constraints(), unsigned(engine::FreezeRotationX | engine::FreezeRotationZ));
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    EXPECT_FALSE(rb->use_gravity());
    // The frozen axes reach the simulation: only the free axis turns.
    rb->add_torque({3, 3, 3}, engine::ForceMode::VelocityChange);
    steps(1);
    Vec3 w = rb->angular_velocity();
    EXPECT_FLOAT_EQ(w.x, 0.0f);
    EXPECT_FLOAT_EQ(w.z, 0.0f);
    EXPECT_GT(w.y, 1.0f);
    EXPECT_NEAR(o->transform().position().y, 3.0f, 1e-5f);  // no gravity
}

// `component` is the JSON of a single component, pasted into a template's list; `error_part` is a
// piece of text the load error must contain.
struct BadField {
    const char* component;
    const char* error_part;
};

// WithParamInterface adds GetParam() to the existing scene fixture, so these cases keep its world
// and its write() helper.
class SceneBadFieldTest : public SceneTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(SceneBadFieldTest, StopsTheLoadWithAMessageNamingTheValue) {
    write("prefabs/bad.json", std::string(R"({"name": "bad", "components": [)") + GetParam().component + "]}");
    engine::GameObject* o = world->instantiate(world->prefab("prefabs/bad"));
    // One bad field fails the whole object: instantiate returns null instead of an object with
    // that component left out or set to defaults.
    EXPECT_EQ(o, nullptr);
    EXPECT_THAT(world->error(), HasSubstr(GetParam().error_part));
}

// The cases cover an unknown name after a valid one in the same list, a plain string where a list
// is required, unknown mode and shape names, and text where a size is expected. The last one looks
// only for the field's name in the message.
INSTANTIATE_TEST_SUITE_P(
    Values, SceneBadFieldTest,
    ::testing::Values(
        BadField{R"({"type": "Rigidbody", "constraints": ["FreezeRotationX", "FreezeRotationW"]})",
                 "unknown constraint 'FreezeRotationW'"},
        BadField{R"({"type": "Rigidbody", "constraints": "FreezeAll"})", "list of constraint names"},
        BadField{R"({"type": "Rigidbody", "collisionDetectionMode": "Fast"})", "'Fast'"},
        BadField{R"({"type": "MeshCollider", "shape": "teapot"})", "'teapot'"},
        BadField{R"({"type": "BoxCollider", "size": "big"})", "size"}));

}  // namespace
}  // namespace physics_scene
