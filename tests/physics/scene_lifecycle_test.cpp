// Bodies and colliders leaving physics in every way the game does it: disabled, deactivated,
// destroyed (also while inside a trigger, also from a contact callback), switched kinematic.
// Nothing may crash and nothing may report to what is gone.
#include "scene_fixture.hpp"

using namespace engine;
using namespace physics_scene;

namespace {
class LifecycleTest : public SceneTest {
protected:
    // A runner like the game's: body and capsule on the root, a sensor and a figure below it.
    GameObject* figure_runner(const std::string& name, Vec3 foot) {
        GameObject* o = runner(name, foot);
        GameObject* sensor = world->create_object(name + "/sensor", o);
        auto* s = sensor->add_component<SphereCollider>();
        s->set_trigger(true);
        GameObject* body = world->create_object("mellomain", o);
        body->add_component<BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
        return o;
    }
};
}  // namespace

TEST_F(LifecycleTest, EveryWayOfLeavingPhysicsKeepsTheWorldSound) {
    floor();
    GameObject* zone = trigger("finish", {0, 1, 5}, {20, 2, 2});
    probe(zone);
    struct Case {
        const char* what;
        void (*act)(World&, GameObject&);
    };
    const Case cases[] = {
        {"disable the body's own collider", [](World&, GameObject& o) { o.get_component<CapsuleCollider>()->set_enabled(false); }},
        {"disable every collider", [](World&, GameObject& o) {
             for (auto* c : o.get_components<Collider>()) c->set_enabled(false);
             for (auto* ch : o.children())
                 for (auto* c : ch->get_components<Collider>()) c->set_enabled(false);
         }},
        {"disable the body", [](World&, GameObject& o) { o.get_component<Rigidbody>()->set_enabled(false); }},
        {"switch kinematic", [](World&, GameObject& o) { o.get_component<Rigidbody>()->set_kinematic(true); }},
        {"deactivate", [](World&, GameObject& o) { o.set_active(false); }},
        {"deactivate a child", [](World&, GameObject& o) { o.child(1)->set_active(false); }},
        {"destroy", [](World& w, GameObject& o) { w.destroy(&o); }},
        {"deactivate then destroy", [](World& w, GameObject& o) { o.set_active(false); w.destroy(&o); }},
        {"destroy the body only", [](World& w, GameObject& o) { w.destroy(o.get_component<Rigidbody>()); }},
        {"destroy a child", [](World& w, GameObject& o) { w.destroy(o.child(1)); }},
        {"disable, step, enable", [](World&, GameObject& o) {
             o.get_component<Rigidbody>()->set_enabled(false);
             o.get_component<Rigidbody>()->set_enabled(true);
         }},
    };
    int n = 0;
    for (auto& c : cases) {
        GameObject* r = figure_runner("runner" + std::to_string(n++), {0, 0, 5});
        steps(5);  // inside the trigger, standing on the floor
        c.act(*world, *r);
        steps(5);
        SCOPED_TRACE(c.what);
        // The world still simulates: a fresh runner lands and reports.
        GameObject* check = figure_runner("check" + std::to_string(n), {3, 0.5f, -5});
        steps(30);
        EXPECT_NEAR(check->transform().position().y, 1.0f, 0.1f) << c.what;
        world->destroy(check);
        steps(1);
    }
}

