// The static triangle soup the navmesh bake reads.
#include <gtest/gtest.h>

#include "engine/physics/static_geometry.hpp"
#include "scene_fixture.hpp"

namespace physics_scene {
namespace {

using engine::Vec3;

// Turns a scene's static colliders into vertex and index buffers and judges the triangles by their
// winding. Both tests build objects in the world, call collect_static_geometry, then read the
// result through normal().
class StaticGeometryTest : public SceneTest {
protected:
    std::vector<Vec3> v;
    std::vector<int> idx;
    // Cross product of two edges, so the direction follows the winding order and the length is
    // twice the triangle's area; normalize before comparing a component against 1. Triangle t
    // needs at least 3 * t + 3 entries in idx.
    Vec3 normal(size_t t) const {
        Vec3 a = v[idx[3 * t]], b = v[idx[3 * t + 1]], c = v[idx[3 * t + 2]];
        return cross(b - a, c - a);
    }
};

TEST_F(StaticGeometryTest, ScaledRotatedBoxGivesTwelveTrianglesWithItsTopFacingUp) {
    engine::GameObject* box = floor();
    box->transform().set_rotation(engine::Quat::euler(0, 30, 0));
    box->transform().set_local_scale({1, 2, 0.5f});
    engine::physics::collect_static_geometry(*world, v, idx);
    ASSERT_EQ(idx.size(), 36u);
    float top = -1e9f, bottom = 1e9f;
    int up = 0;
    for (Vec3 p : v) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    EXPECT_NEAR(top, 0.5f, 1e-4f);     // centre -0.5, height 1 * 2
    EXPECT_NEAR(bottom, -1.5f, 1e-4f);
    for (size_t t = 0; t < 12; ++t) {
        Vec3 n = normal(t);
        Vec3 c = (v[idx[3 * t]] + v[idx[3 * t + 1]] + v[idx[3 * t + 2]]) * (1.0f / 3.0f);
        // Every face points outward (away from the box centre).
        EXPECT_GT(dot(n, c - Vec3{0, -0.5f, 0}), 0) << t;
        // Only the two triangles of the top face pass: the sides have y near 0 and the bottom has
        // y near -1.
        if (n.normalized().y > 0.99f) ++up;
    }
    EXPECT_EQ(up, 2);
}

TEST_F(StaticGeometryTest, LeavesOutBodiesTriggersDisabledAndInactiveColliders) {
    runner("runner", {0, 0, 0});
    trigger("zone", {0, 0, 0}, {2, 2, 2});
    floor("off")->get_component<engine::BoxCollider>()->set_enabled(false);
    floor("hidden")->set_active(false);
    engine::physics::collect_static_geometry(*world, v, idx);
    EXPECT_TRUE(idx.empty());
    auto* hex = world->create_object("hex");
    hex->add_component<engine::MeshCollider>();
    hex->transform().set_local_scale({4, 1, 4});
    auto* pole = world->create_object("pole");
    pole->add_component<engine::CylinderCollider>();
    // The four left-out objects are still in the scene, so the triangles now found must come from
    // hex and pole.
    engine::physics::collect_static_geometry(*world, v, idx);
    ASSERT_FALSE(idx.empty());
    EXPECT_EQ(idx.size() % 3, 0u);
    int up = 0;
    for (size_t t = 0; t < idx.size() / 3; ++t)
        if (normal(t).normalized().y > 0.99f) ++up;
    EXPECT_GE(up, 2);  // the hexagon's top and the pole's top
    // The cast turns a negative index into a huge value, so one comparison checks both ends of the
    // range.
    for (int i : idx) EXPECT_LT(size_t(i), v.size());
}

}  // namespace
}  // namespace physics_scene
