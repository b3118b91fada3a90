/*
 * Builds a straight course of boxes along z from a layout and a seed, and lays out start and goal
 * points at its two ends. Every box goes to both the nav input and the shape list, so the two
 * describe the same course. The random draws happen in a fixed order; adding or moving one changes
 * the obstacles after it.
 */
#include "bench_course.hpp"

#include <cmath>
#include <random>

namespace engine::nav::bench {

namespace {

// std::mt19937's sequence is fixed by the standard; the distributions are not, so scale by hand.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : rng_(seed) {}
    // The raw 32-bit number is divided by 2^32: 2147483648 becomes 0.5, so between(0.8, 3) gives
    // 1.9.
    float between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng_() / 4294967296.0); }

private:
    std::mt19937 rng_;
};

void add_ramp(Course& c, float z0, float run, float rise, float width, bool up) {
    const float tilt = std::atan2(rise, run) * kRad2Deg;
    const Quat r = Quat::angle_axis(up ? -tilt : tilt, Vec3::right());
    const float thickness = 0.4f;
    // The ramp is placed by its top face, then the centre is moved half the thickness down along
    // the tilted normal. The extra 0.3 of length makes the ends overlap their neighbours.
    const Vec3 top_centre{0, rise / 2, z0 + run / 2};
    c.add_box(top_centre - r * Vec3{0, thickness / 2, 0}, r, {width, thickness, std::hypot(run, rise) + 0.3f});
    ++c.boxes;
}

}  // namespace

// Does not raise boxes; callers count for themselves.
void Course::add_box(Vec3 centre, Quat rotation, Vec3 size) {
    input.add_box(centre, rotation, size);
    shapes.push_back({centre, rotation, size});
}

Course make_course(const CourseLayout& s) {
    Course c;
    Draw draw(s.seed);
    const float half = s.width / 2;
    for (float z = 0; z < s.length; z += 10) {
        c.add_box({0, -0.5f, z + 5}, Quat::identity(), {s.width, 1, 10});
        ++c.boxes;
    }
    for (float side : {-1.0f, 1.0f}) {
        c.add_box({side * (half + 0.25f), 1, s.length / 2}, Quat::identity(), {0.5f, 2, s.length});
        ++c.boxes;
    }
    // Raised section half way: ramp up, 20 m platform at 1.5 m, ramp down.
    const float mid = s.length * 0.5f, rise = 1.5f, run = 8;
    add_ramp(c, mid, run, rise, s.width, true);
    c.add_box({0, rise / 2, mid + run + 10}, Quat::identity(), {s.width, rise, 20});
    ++c.boxes;
    add_ramp(c, mid + run + 20, run, rise, s.width, false);
    // With length 200 the ramps cover 100 to 108 and 128 to 136, with the platform between.
    const float raised_from = mid, raised_to = mid + 2 * run + 20;

    int wall = 0;
    for (float z = s.start_zone; z < s.length - s.end_zone; z += s.wall_every, ++wall) {
        // A skipped wall still advances the index, so the sides keep alternating by position.
        if (z > raised_from - 2 && z < raised_to + 2) continue;
        // At width 20 a wall covers 13 and leaves a gap of 7; wall 0 spans -10 to 3.
        const float covered = s.width * 0.65f;
        const float x = (wall % 2 ? 1 : -1) * (half - covered / 2);
        c.add_box({x, 1, z}, Quat::identity(), {covered, 2, 0.6f});
        ++c.boxes;
    }
    for (int i = 0; i < s.obstacles; ++i) {
        const float z = draw.between(s.start_zone, s.length - s.end_zone);
        // Braces fix left-to-right evaluation, so the draws keep their order on every compiler.
        const Vec3 size{draw.between(0.8f, 3), draw.between(1, 2.5f), draw.between(0.8f, 3)};
        const float x = draw.between(-half + 1.5f, half - 1.5f);
        const float yaw = draw.between(0, 90);
        const float base = (z > raised_from + run && z < raised_to - run) ? rise : 0;
        c.add_box({x, base + size.y / 2, z}, Quat::euler(0, yaw, 0), size);
        ++c.boxes;
    }
    return c;
}

std::vector<Vec3> start_grid(const CourseLayout& s, int count, float spacing) {
    std::vector<Vec3> out;
    // Width 20 and spacing 1.5 give 12 columns, from -8.25 to 8.25. Spacing must be above 0.
    const int per_row = static_cast<int>((s.width - 3) / spacing) + 1;
    for (int i = 0; i < count; ++i) {
        const int row = i / per_row, col = i % per_row;
        out.push_back({-(per_row - 1) * spacing / 2 + col * spacing, 0, 3 + row * spacing});
    }
    return out;
}

std::vector<Vec3> goal_spread(const CourseLayout& s, int count) {
    std::vector<Vec3> out;
    const int per_row = static_cast<int>(s.width - 3) + 1;
    for (int i = 0; i < count; ++i) {
        const int row = i / per_row, col = i % per_row;
        // Rows run back from the end, one unit apart.
        out.push_back({-(per_row - 1) / 2.0f + col, 0, s.length - 4 - row * 1.0f});
    }
    return out;
}

}  // namespace engine::nav::bench
