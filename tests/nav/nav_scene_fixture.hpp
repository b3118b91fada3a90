#pragma once
// A real World with the physics and navigation services and a scratch assets folder,
// stepped at 50 frames a second (one physics step per frame), with the log captured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/nav/components.hpp"
#include "engine/physics/components.hpp"

namespace nav_scene {

inline constexpr float kFrame = 0.02f;

class NavSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-nav-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        world = std::make_unique<engine::World>(dir.string());
        world->add_service(engine::make_physics_service(*world));
        world->add_service(engine::make_navigation_service(*world));
        world->trace().set_observer([this](const std::string& line) {
            auto j = nlohmann::json::parse(line);
            if (j.value("ev", "") == "log") log.push_back(j.value("text", ""));
        });
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kFrame);
    }
    // Runs frames until `done` or `max` frames; returns the frames run.
    template <class F>
    int frames_until(F done, int max) {
        int n = 0;
        while (n < max && !done()) {
            world->frame(kFrame);
            ++n;
        }
        return n;
    }
    // A static box given by centre and full size.
    engine::GameObject* box(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
        auto* o = world->create_object(name);
        o->transform().set_position(centre);
        o->add_component<engine::BoxCollider>()->set_size(size);
        return o;
    }
    // A 20 x 40 floor (x -10..10, z -10..30) with its top at y = 0.
    engine::GameObject* floor() { return box("floor", {0, -0.5f, 10}, {20, 1, 40}); }
    // A wall across the floor at z = 10 from x = -10 to x = 5, leaving a 5 m gap on the +x side.
    engine::GameObject* wall() { return box("wall", {-2.5f, 1, 10}, {15, 2, 1}); }
    // A plain agent object standing at `foot`.
    engine::NavMeshAgent* agent(const std::string& name, engine::Vec3 foot) {
        auto* o = world->create_object(name);
        o->transform().set_position(foot);
        return o->add_component<engine::NavMeshAgent>();
    }
    // A bot: dynamic capsule body (pivot at the feet, rotation frozen) driven by an agent.
    engine::GameObject* bot(const std::string& name, engine::Vec3 foot) {
        auto* o = world->create_object(name);
        o->transform().set_position(foot);
        auto* rb = o->add_component<engine::Rigidbody>();
        rb->set_constraints(engine::FreezeRotation);
        auto* c = o->add_component<engine::CapsuleCollider>();
        c->set_center({0, 1, 0});
        c->set_radius(0.5f);
        c->set_height(2);
        auto* a = o->add_component<engine::NavMeshAgent>();
        a->set_speed(6);
        a->set_auto_braking(false);
        return o;
    }
    // Log lines containing `text`.
    int log_lines_with(const std::string& text) const {
        int n = 0;
        for (auto& l : log) n += l.find(text) != std::string::npos;
        return n;
    }
    static float flat_distance(engine::Vec3 a, engine::Vec3 b) {
        a.y = b.y = 0;
        return (a - b).length();
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> log;
};

}  // namespace nav_scene
