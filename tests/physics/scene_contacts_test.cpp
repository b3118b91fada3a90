// Contact reports through the component layer: which object gets them, in which
// step, to disabled components too, and the silent ends (disable, destroy, layer).
#include <gmock/gmock.h>

#include "scene_fixture.hpp"

namespace physics_scene {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;

class SceneContactTest : public SceneTest {};

// A runner standing on the floor inside a 4 m trigger, the trigger's side probed too.
TEST_F(SceneContactTest, TriggerEntersOnceStaysEveryStepExitsOnceAlsoToADisabledComponent) {
    floor();
    engine::GameObject* zone = trigger("zone", {0, 1, 0}, {4, 2, 4});
    engine::GameObject* r = runner("runner", {0, 0, 0});
    probe(r)->set_enabled(false);  // disabled components still get contacts
    probe(zone);
    steps(3);
    EXPECT_THAT(reports_of("runner.trigger"),
                ElementsAre(Report{1, "runner.trigger_enter:zone"}, Report{2, "runner.trigger_stay:zone"},
                            Report{3, "runner.trigger_stay:zone"}));
    EXPECT_THAT(reports_of("zone.trigger"),
                ElementsAre(Report{1, "zone.trigger_enter:runner"}, Report{2, "zone.trigger_stay:runner"},
                            Report{3, "zone.trigger_stay:runner"}));
    reports().clear();
    r->transform().set_position({10, 1, 0});
    steps(2);
    EXPECT_THAT(reports_of("runner.trigger"), ElementsAre(Report{4, "runner.trigger_exit:zone"}));
}

// A script's write moves the body in the next step's broadphase, and the sensor riding on it,
// for a runner (never asleep) and for a body that had fallen asleep.
class TeleportedBodyTest : public SceneContactTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TeleportedBodyTest, ItsSensorEntersAtTheNewPlaceAndRaysFindItThereAfterTheStep) {
    const bool sleeper = GetParam();
    floor();
    engine::GameObject* high_zone = trigger("high_zone", {10, 4, 0}, {1, 1, 1});  // out of the capsule's reach
    probe(high_zone);
    write("prefabs/sleeper.json", R"({"name": "sleeper", "components": [
        {"type": "Rigidbody", "neverSleep": false, "constraints": ["FreezeRotation"]},
        {"type": "CapsuleCollider"}]})");
    engine::GameObject* r = sleeper ? world->instantiate(world->prefab("prefabs/sleeper"), {0, 1, 0}, engine::Quat::identity())
                                    : runner("runner", {0, 0, 0});
    ASSERT_NE(r, nullptr) << world->error();
    engine::GameObject* sensor = world->create_object("sensor", r);
    sensor->transform().set_local_position({0, 3, 0});
    auto* sphere = sensor->add_component<engine::SphereCollider>();
    sphere->set_radius(0.3f);
    sphere->set_trigger(true);
    steps(150);
    EXPECT_EQ(r->get_component<engine::Rigidbody>()->is_sleeping(), sleeper);
    EXPECT_TRUE(reports_of("high_zone").empty());

    r->transform().set_position({10, 1, 0});
    steps(1);
    EXPECT_THAT(reports_of("high_zone"), ElementsAre(Report{151, "high_zone.trigger_enter:sensor"}));
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::physics::raycast(*world, {10, 2.5f, 0}, Vec3::down(), 5, 1u << 0, &hit));
    EXPECT_EQ(hit.game_object, r);
    EXPECT_NEAR(hit.point.y, 2.0f, 0.05f);
    EXPECT_FALSE(engine::physics::raycast(*world, {0, 2.5f, 0}, Vec3::down(), 5, 1u << 0));
}

INSTANTIATE_TEST_SUITE_P(RunnerAndSleeper, TeleportedBodyTest, ::testing::Bool());

TEST_F(SceneContactTest, TriggerReportsComeBeforeCollisionReportsInAStep) {
    floor();
    trigger("zone", {0, 1, 0}, {4, 2, 4});
    engine::GameObject* r = runner("runner", {0, 0.2f, 0});
    probe(r);
    steps(15);
    auto all = reports_of("runner.");
    ASSERT_FALSE(all.empty());
    for (size_t i = 1; i < all.size(); ++i) {
        if (all[i].step == all[i - 1].step && all[i].what.find("trigger") != std::string::npos) {
            EXPECT_NE(all[i - 1].what.find("trigger"), std::string::npos) << all[i - 1] << " before " << all[i];
        }
    }
}

TEST_F(SceneContactTest, DisablingTheTriggerInsideSendsNoExitAndEnablingOverTheRunnerEntersAgain) {
    floor();
    engine::GameObject* zone = trigger("zone", {0, 1, 0}, {4, 2, 4});
    engine::GameObject* r = runner("runner", {0, 0, 0});
    probe(r);
    steps(2);
    reports().clear();
    zone->get_component<engine::BoxCollider>()->set_enabled(false);
    steps(3);
    EXPECT_TRUE(reports_of("runner.trigger").empty());
    zone->get_component<engine::BoxCollider>()->set_enabled(true);
    steps(2);
    EXPECT_THAT(reports_of("runner.trigger"),
                ElementsAre(Report{6, "runner.trigger_enter:zone"}, Report{7, "runner.trigger_stay:zone"}));
    // Deactivating the runner's object is the same silent end.
    reports().clear();
    r->set_active(false);
    steps(2);
    EXPECT_TRUE(reports().empty());
}

TEST_F(SceneContactTest, CollisionGoesToTheBodyObjectWithTheNormalTowardItAndAFirstContact) {
    engine::GameObject* ground = floor();
    // The collider sits on a child; the report goes to the object holding the body.
    auto* body = world->create_object("ball");
    body->transform().set_position({0, 0.6f, 0});
    body->add_component<engine::Rigidbody>();
    auto* shell = world->create_object("shell", body);
    shell->add_component<engine::SphereCollider>();
    auto* p = probe(body);
    auto* fp = probe(ground);
    steps(10);
    ASSERT_FALSE(reports_of("ball.collision_enter:floor").empty());
    EXPECT_TRUE(reports_of("shell.").empty());
    ASSERT_FALSE(p->last.contacts.empty());
    EXPECT_NEAR(p->last.contacts[0].normal.y, 1.0f, 1e-3f);   // floor toward the ball
    EXPECT_NEAR(p->last.contacts[0].point.y, 0.0f, 0.02f);
    EXPECT_EQ(p->last.game_object, ground);
    EXPECT_EQ(p->last.rigidbody, nullptr);
    EXPECT_EQ(p->last.collider, ground->get_component<engine::BoxCollider>());
    // The floor's side: the other is the body object, the normal points down toward the floor.
    ASSERT_FALSE(fp->last.contacts.empty());
    EXPECT_EQ(fp->last.game_object, body);
    EXPECT_EQ(fp->last.rigidbody, body->get_component<engine::Rigidbody>());
    EXPECT_EQ(fp->last.collider, shell->get_component<engine::SphereCollider>());
    EXPECT_NEAR(fp->last.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);  // the child sphere holds it up
}

TEST_F(SceneContactTest, ObjectDestroyedByItsOwnReportGetsNothingMoreAndLeavesNoPairs) {
    floor();
    engine::GameObject* zone = trigger("zone", {0, 0.5f, 0}, {6, 1, 6});
    engine::GameObject* r = runner("runner", {0, 0.3f, 0});
    auto* p = probe(r);
    p->destroy_object_on_enter = true;  // dies on landing, inside the same step's reports
    probe(r);                           // a second probe on the same object
    probe(zone);
    steps(20);
    // The first probe's destroy stops the second probe's report of the same landing.
    EXPECT_EQ(reports_of("runner.collision_enter").size(), 1u);
    EXPECT_TRUE(reports_of("runner.collision_stay").empty());
    // The trigger saw the runner enter and stay, then nothing (no exit from a destroyed body).
    auto zone_reports = reports_of("zone.");
    ASSERT_FALSE(zone_reports.empty());
    int landing = reports_of("runner.collision_enter")[0].step;
    for (auto& z : zone_reports) EXPECT_LE(z.step, landing) << z;
    EXPECT_TRUE(reports_of("zone.trigger_exit").empty());
    EXPECT_EQ(world->find("runner"), nullptr);
}

TEST_F(SceneContactTest, LayerChangeEndsPairsSilentlyAndTheIgnoredPairNeverTouches) {
    write("physics_settings.json", R"({"ignore_layer_pairs": [[5, 17]]})");
    world = std::make_unique<engine::World>(dir.string());
    world->add_service(engine::make_physics_service(*world));
    floor();
    engine::GameObject* zone = trigger("zone", {0, 1, 0}, {4, 2, 4});
    engine::GameObject* r = runner("runner", {0, 0, 0});
    probe(r);
    steps(3);
    ASSERT_FALSE(reports_of("runner.collision_stay:floor").empty());
    ASSERT_FALSE(reports_of("runner.trigger_stay:zone").empty());
    reports().clear();
    zone->set_layer(5);  // the zone still overlaps: silent end, fresh enter
    r->set_layer(5);     // runner on 5 falls through the layer-17 floor
    steps(1);
    EXPECT_THAT(reports_of("runner.collision"), ElementsAre());
    EXPECT_THAT(reports_of("runner.trigger"), ElementsAre(Report{4, "runner.trigger_enter:zone"}));
    steps(60);
    EXPECT_LT(r->transform().position().y, -2.0f);
    EXPECT_TRUE(reports_of("runner.collision").empty());
}

}  // namespace
}  // namespace physics_scene
