#pragma once
// Small courses the navigation tests bake: floors are boxes whose top is at y = 0.
#include <gtest/gtest.h>

#include <memory>

#include "engine/nav/nav_crowd.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace engine::nav::test {

// A floor slab of width x length with its top face at y = top, starting at z = z0.
inline void add_floor(NavInput& in, float width, float length, float z0 = 0, float top = 0) {
    in.add_box({0, top - 0.5f, z0 + length / 2}, Quat::identity(), {width, 1, length});
}

// 20 x 40 floor with a 2 m high wall across z = 20 from x = -10 to x = 6: the only way
// from one end to the other is the 4 m gap at x in (6, 10).
inline NavInput wall_course() {
    NavInput in;
    add_floor(in, 20, 40);  // x in [-10, 10], z in [0, 40]
    in.add_box({-2, 1, 20}, Quat::identity(), {16, 2, 1});
    return in;
}

inline std::unique_ptr<NavMesh> bake_or_fail(const NavInput& in, const NavBuildSettings& s = {}) {
    BakeResult r = bake(in, s);
    EXPECT_TRUE(r) << r.error;
    return std::move(r.mesh);
}

inline float horizontal_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace engine::nav::test
