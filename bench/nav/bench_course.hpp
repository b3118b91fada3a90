#pragma once
// Level-like obstacle courses along +z for the navigation benchmark: floor tiles, side
// rails, part-width walls with alternating gaps, a raised section with ramps, and
// scattered boxes. Seeded, so every run bakes the same course.
#include <cstdint>
#include <vector>

#include "engine/nav/nav_input.hpp"

namespace engine::nav::bench {

struct CourseLayout {
    float length = 200;
    float width = 20;
    int obstacles = 30;   // scattered boxes
    float wall_every = 25;  // part-width walls across the course
    float start_zone = 32;  // open floor at the start (agents line up there)...
    float end_zone = 24;    // ...and at the finish (their goals)
    std::uint32_t seed = 7;
};

// One box of the course, as a scene would place a box collider.
struct CourseBox {
    Vec3 centre;
    Quat rotation;
    Vec3 size;
};

struct Course {
    NavInput input;
    int boxes = 0;                 // shapes added (boxes and ramps)
    std::vector<CourseBox> shapes;  // the same boxes, for building the course as game objects
    // Adds a box to the triangle soup and to `shapes`.
    void add_box(Vec3 centre, Quat rotation, Vec3 size);
};

Course make_course(const CourseLayout& layout);

// Start points in rows across the course near z = 3, `spacing` apart.
std::vector<Vec3> start_grid(const CourseLayout& layout, int count, float spacing);
// Goals spread across the course near its far end (agents sent to one point jam).
std::vector<Vec3> goal_spread(const CourseLayout& layout, int count);

}  // namespace engine::nav::bench
