#pragma once
// A world stepped at the game's fixed step, with helpers to build small scenes
// and a recorder that keeps every report with the step it arrived in.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.hpp"

namespace engine::physics::testing {

inline constexpr float kStep = 0.02f;

struct Recorded {
    int step;
    ContactEvent event;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsWorld world{kStep};
    std::vector<Recorded> log;
    int steps_run = 0;

    // A static box; a trigger when `trigger` is set.
    ColliderId add_static_box(Vec3 centre, Vec3 half, int layer = 0, bool trigger = false,
                              bool enabled = true) {
        ColliderDesc d;
        d.shape = ShapeDesc::box(half);
        d.position = centre;
        d.layer = uint8_t(layer);
        d.is_trigger = trigger;
        d.enabled = enabled;
        return world.add_collider(d);
    }

    // A 40 m x 40 m floor whose top face is at y = 0.
    ColliderId add_floor(int layer = 0) { return add_static_box({0, -0.5f, 0}, {20, 0.5f, 20}, layer); }

    ColliderId attach(BodyId body, ShapeDesc shape, int layer = 0, bool trigger = false,
                      Vec3 offset = {}) {
        ColliderDesc d;
        d.shape = std::move(shape);
        d.body = body;
        d.position = offset;
        d.layer = uint8_t(layer);
        d.is_trigger = trigger;
        return world.add_collider(d);
    }

    // A dynamic ball of radius 0.5; `collider` receives its collider when given.
    BodyId add_ball(Vec3 at, BodyDesc desc = {}, ColliderId* collider = nullptr, int layer = 0) {
        desc.position = at;
        const BodyId body = world.create_body(desc);
        const ColliderId c = attach(body, ShapeDesc::sphere(0.5f), layer);
        if (collider) *collider = c;
        return body;
    }

    // Steps n times, recording every report.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kStep);
            ++steps_run;
            for (const ContactEvent& e : world.events()) log.push_back({steps_run, e});
        }
    }

    // Recorded reports addressed to `self`, optionally only of one phase.
    std::vector<Recorded> reports_to(ColliderId self) const {
        std::vector<Recorded> out;
        for (const Recorded& r : log)
            if (r.event.self == self) out.push_back(r);
        return out;
    }

    int count(ColliderId self, ColliderId other, ContactPhase phase) const {
        int n = 0;
        for (const Recorded& r : log)
            if (r.event.self == self && r.event.other == other && r.event.phase == phase) ++n;
        return n;
    }
};

inline BodyDesc floating() {
    BodyDesc d;
    d.use_gravity = false;
    d.angular_drag = 0;
    d.never_sleep = true;
    return d;
}

}  // namespace engine::physics::testing
