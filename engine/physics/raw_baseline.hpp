#pragma once
// A level-like course stepped on Bullet directly, without our layer: the floor
// that bench/physics measures the layer against. Measurement only; game code
// never uses it. Same Bullet setup as PhysicsWorld (dbvt broadphase, sequential
// impulse solver), one stepSimulation per step, then the plain manifold walk a
// Bullet user would write: touching pairs sorted and diffed against the last step.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::physics {

// One static box of a course.
struct CourseBox {
    Vec3 centre;
    Vec3 half_extents;
    bool trigger = false;
};

// Static boxes plus capsule runners (never sleeping, upright).
struct CourseScene {
    std::vector<CourseBox> boxes;
    std::vector<Vec3> runners;  // capsule centres
    float runner_radius = 0.5f;
    float runner_height = 2.0f;  // total, caps included
};

class RawBulletCourse {
public:
    explicit RawBulletCourse(const CourseScene& scene);
    ~RawBulletCourse();
    RawBulletCourse(const RawBulletCourse&) = delete;
    RawBulletCourse& operator=(const RawBulletCourse&) = delete;

    Vec3 runner_velocity(size_t runner) const;
    void set_runner_velocity(size_t runner, Vec3 velocity);
    Vec3 runner_position(size_t runner) const;
    // One fixed step and the pair bookkeeping.
    void step(float h);
    // Pairs touching after the last step, and pairs that began or ended in it.
    size_t touching_pairs() const;
    size_t changed_pairs() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::physics
