#pragma once
// A real World with the physics service and a scratch assets folder, stepped one
// physics step per frame, plus a probe that records every contact callback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"

namespace physics_scene {

inline constexpr float kStep = 0.02f;
inline constexpr int kFloorLayer = 17;

// Every callback as "<kind>:<other object's name>", with the step it came in.
struct Report {
    int step;
    std::string what;
    bool operator==(const Report&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Report& r) { return os << r.step << " " << r.what; }

inline std::vector<Report>& reports() {
    static std::vector<Report> r;
    return r;
}
inline int& current_step() {
    static int s = 0;
    return s;
}

// Records contacts; optionally destroys its own object on the first collision enter.
class ContactProbe : public engine::Component {
public:
    std::string label;
    bool destroy_object_on_enter = false;
    engine::Collision last;
    void on_trigger_enter(engine::Collider& o) override { note("trigger_enter", o.game_object().name()); }
    void on_trigger_stay(engine::Collider& o) override { note("trigger_stay", o.game_object().name()); }
    void on_trigger_exit(engine::Collider& o) override { note("trigger_exit", o.game_object().name()); }
    void on_collision_enter(const engine::Collision& c) override {
        last = c;
        note("collision_enter", c.object().name());
        if (destroy_object_on_enter) world().destroy(&game_object());
    }
    void on_collision_stay(const engine::Collision& c) override {
        last = c;
        note("collision_stay", c.object().name());
    }
    void on_collision_exit(const engine::Collision& c) override { note("collision_exit", c.object().name()); }
    void note(const std::string& kind, const std::string& other) {
        reports().push_back({current_step(), (label.empty() ? game_object().name() : label) + "." + kind + ":" + other});
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        reports().clear();
        current_step() = 0;
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-physics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        write("physics_materials.json", R"({"rubberplayer": {"friction": 0.4, "bounciness": 0.8}})");
        world = std::make_unique<engine::World>(dir.string());
        world->add_service(engine::make_physics_service(*world));
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    // Frames of one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            ++current_step();
            world->frame(kStep);
        }
    }
    engine::PhysicsService& service() { return *world->service<engine::PhysicsService>(); }

    // A 40 x 40 floor on layer 17 with its top face at y = 0.
    engine::GameObject* floor(const std::string& name = "floor") {
        auto* o = world->create_object(name);
        o->set_layer(kFloorLayer);
        o->transform().set_position({0, -0.5f, 0});
        o->add_component<engine::BoxCollider>()->set_size({40, 1, 40});
        return o;
    }
    // A runner: upright capsule (radius 0.5, height 2) on a body, lowest point at `foot`.
    engine::GameObject* runner(const std::string& name, engine::Vec3 foot, bool kinematic = false) {
        auto* o = world->create_object(name);
        o->transform().set_position(foot + engine::Vec3{0, 1, 0});
        auto* rb = o->add_component<engine::Rigidbody>();
        rb->set_kinematic(kinematic);
        rb->set_constraints(engine::FreezeRotation);
        o->add_component<engine::CapsuleCollider>();
        return o;
    }
    // A static trigger box.
    engine::GameObject* trigger(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
        auto* o = world->create_object(name);
        o->transform().set_position(centre);
        auto* b = o->add_component<engine::BoxCollider>();
        b->set_size(size);
        b->set_trigger(true);
        return o;
    }
    template <class T = ContactProbe>
    T* probe(engine::GameObject* o) {
        return o->add_component<T>();
    }
    // Reports whose text starts with `prefix`.
    std::vector<Report> reports_of(const std::string& prefix) const {
        std::vector<Report> out;
        for (auto& r : reports())
            if (r.what.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
};

}  // namespace physics_scene
