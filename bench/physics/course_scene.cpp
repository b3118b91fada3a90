/*
 * Lays out the course by fixed arithmetic with no random input, so the same runner count gives the
 * same scene, and derives each runner's drive from its index and the step number.
 */
#include "course_scene.hpp"

namespace bench_physics {

using engine::Vec3;
using engine::physics::CourseBox;
using engine::physics::CourseScene;

CourseScene make_course(size_t runners) {
    CourseScene scene;
    for (int i = 0; i < 100; ++i) {
        const float z = 1.0f + 2.0f * float(i);
        scene.boxes.push_back({{0, -0.5f, z}, {10, 0.5f, 1}, false});        // floor tile
        scene.boxes.push_back({{-10.25f, 1.5f, z}, {0.25f, 1.5f, 1}, false});  // left wall
        scene.boxes.push_back({{10.25f, 1.5f, z}, {0.25f, 1.5f, 1}, false});   // right wall
    }
    for (int i = 0; i < 200; ++i) {
        // Stepping by 7 modulo 9 scatters the triggers over nine lanes 2 m apart: i = 0, 1, 2 give
        // x = -8, 6, 2.
        const float x = float((i * 7) % 9 - 4) * 2.0f;
        scene.boxes.push_back({{x, 1, 0.5f + float(i)}, {1, 1, 1}, true});
    }
    for (size_t r = 0; r < runners; ++r) {
        // Ten to a row: runner 12 stands at x = -4.5, z = 41.5.
        const float x = -8.1f + 1.8f * float(r % 10);
        const float z = 40.0f + 1.5f * float(r / 10);
        scene.runners.push_back({x, 1.0f, z});
    }
    return scene;
}

Vec3 drive_velocity(size_t runner, int step, float vertical) {
    const float speed = 3.0f + 0.1f * float(runner % 11);
    const bool forward = (step / 500) % 2 == 0;
    return {0, vertical, forward ? speed : -speed};
}

}  // namespace bench_physics
