#pragma once
// The benchmark level: a 200 m x 20 m course along +z with 300 static boxes
// (floor tiles and walls), 200 static triggers and capsule runners.
#include <cstddef>

#include "engine/physics/raw_baseline.hpp"

namespace bench_physics {

// The course with `runners` capsules standing on it, rows from z = 40.
engine::physics::CourseScene make_course(size_t runners);

// Velocity a runner is driven with at a step: forward or back along z, each
// runner at its own speed, turning every 500 steps so the crowd stays on the course.
engine::Vec3 drive_velocity(size_t runner, int step, float vertical);

}  // namespace bench_physics
