/*
 * Pins down the conventions other code relies on: rotation order and angle range, clamped
 * interpolation, and the bounds of random draws. The cases compare against vectors worked out by
 * hand, using a tolerance where rounding can enter.
 */
#include <gtest/gtest.h>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

using namespace engine;

static void expect_near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// For the order check at the end, roll 90 takes up to (-1, 0, 0) and yaw 90 then takes that to (0,
// 0, 1). With yaw first, up would stay in place and end at (-1, 0, 0).
TEST(Math, EulerAppliesZThenXThenYAndReadsBackInZeroTo360) {
    struct Case { Vec3 euler; Vec3 forward; };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // yaw right turns forward into +x
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},   // pitch down by positive x
        {{0, 0, 90}, {0, 0, 1}},    // roll keeps forward
    };
    for (auto& c : cases) expect_near(Quat::euler(c.euler) * Vec3::forward(), c.forward);
    Vec3 back = Quat::euler(10, -20, 30).euler_angles();
    expect_near(back, {10, 340, 30}, 1e-2f);
    // Order check: up after roll 90 then yaw 90.
    expect_near(Quat::euler(0, 90, 90) * Vec3::up(), Quat::angle_axis(90, Vec3::up()) * Vec3(-1, 0, 0));
}

TEST(Math, LookRotationAndZeroForward) {
    expect_near(Quat::look_rotation({1, 0, 0}) * Vec3::forward(), {1, 0, 0});
    expect_near(Quat::look_rotation({0, 0, -1}) * Vec3::up(), {0, 1, 0});
    // A zero vector has no direction to look in; the result is no rotation, not NaN.
    EXPECT_EQ(Quat::look_rotation({0, 0, 0}), Quat::identity());
}

TEST(Math, LerpsClampAndSlerpTakesTheShortArc) {
    expect_near(lerp(Vec3(0, 0, 0), Vec3(10, 0, 0), 2.0f), {10, 0, 0});
    // Without the clamp, t = -1 would give 1 - 2 = -1.
    EXPECT_FLOAT_EQ(lerp(1.0f, 3.0f, -1.0f), 1.0f);
    Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 350, 0);
    // The two headings are 20 degrees apart across zero. Averaging the numbers would give 180, the
    // opposite way.
    EXPECT_NEAR(slerp(a, b, 0.5f).euler_angles().y, 0.0f, 1e-2f);
    // Vector slerp keeps the arc: halfway between x and z at length 2 is on the circle.
    Vec3 m = slerp(Vec3(2, 0, 0), Vec3(0, 0, 2), 0.5f);
    // A straight lerp would pass through (1, 0, 1), whose length is about 1.41.
    EXPECT_NEAR(m.length(), 2.0f, 1e-4f);
    expect_near(m.normalized(), Vec3(1, 0, 1).normalized());
}

TEST(Random, WholeDrawsExcludeTheUpperBoundRealDrawsIncludeBoth) {
    Random r(42);
    bool saw_lo = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(18, 24);
        ASSERT_GE(v, 18);
        ASSERT_LT(v, 24);
        saw_lo |= v == 18;
        float f = r.range(0.5f, 1.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(saw_lo);
    // An empty whole range returns its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u32(), b.next_u32());
}
