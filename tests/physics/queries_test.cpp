// Ray, line and overlap queries.
#include "physics_fixture.hpp"

namespace engine::physics::testing {
namespace {

using QueriesTest = PhysicsTest;

TEST_F(QueriesTest, RayMaskSelectsLayersAndSeesTriggersOnTheMaskedLayer) {
    const ColliderId floor = add_floor(0);
    // The marker spans y 0 to 1 and stands on the floor's top at y = 0. From y = 5 straight down,
    // the ray therefore meets the marker at distance 4 and the floor at 5, so the distance alone
    // tells which one answered.
    const ColliderId marker = add_static_box({0, 0.5f, 0}, {1, 0.5f, 1}, 17, true);
    const Vec3 from{0, 5, 0};

    const auto on17 = world.raycast(from, Vec3::down(), 10, 1u << 17);
    ASSERT_TRUE(on17);
    EXPECT_EQ(on17->collider, marker);
    EXPECT_NEAR(on17->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(on17->point.y, 1.0f, 1e-4f);

    // The marker lies in front of the floor here. A mask for layer 0 has to look through it, not
    // merely reject the nearest hit and report a miss.
    const auto on0 = world.raycast(from, Vec3::down(), 10, 1u << 0);
    ASSERT_TRUE(on0);
    EXPECT_EQ(on0->collider, floor);
    EXPECT_NEAR(on0->distance, 5.0f, 1e-4f);

    EXPECT_FALSE(world.raycast(from, Vec3::down(), 10, 1u << 3));
    EXPECT_FALSE(world.raycast(from, Vec3::down(), 3.5f, 1u << 17));  // too short
    const auto any = world.raycast(from, Vec3::down(), 10);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider, marker);  // nearest, trigger or not

    // Only the marker is on layer 17, so once it is disabled the same ray that hit at distance 4
    // finds nothing.
    world.set_collider_enabled(marker, false);
    EXPECT_FALSE(world.raycast(from, Vec3::down(), 10, 1u << 17));
}

TEST_F(QueriesTest, RayIgnoresTheLayersOfOtherCollidersOnTheSameBody) {
    const BodyId body = world.create_body(floating());
    // The two boxes are stacked on one body: `low` fills y -1 to 0, `high` fills y 0 to 1. The
    // mask must be tested per collider; a filter per body would let either layer bit reach both
    // boxes.
    const ColliderId low = attach(body, ShapeDesc::box({1, 0.5f, 1}), 3, false, {0, -0.5f, 0});
    const ColliderId high = attach(body, ShapeDesc::box({1, 0.5f, 1}), 4, false, {0, 0.5f, 0});
    const auto hit4 = world.raycast({0, 5, 0}, Vec3::down(), 10, 1u << 4);
    ASSERT_TRUE(hit4);
    EXPECT_EQ(hit4->collider, high);
    EXPECT_EQ(hit4->body, body);
    // This ray passes through all of `high` before it meets the top of `low` at y = 0, hence
    // distance 5 and not 4.
    const auto hit3 = world.raycast({0, 5, 0}, Vec3::down(), 10, 1u << 3);
    ASSERT_TRUE(hit3);
    EXPECT_EQ(hit3->collider, low);
    EXPECT_NEAR(hit3->distance, 5.0f, 1e-4f);
}

// Each instance gets one ShapeDesc through GetParam(), so every shape type goes through the same
// inside and outside rays.
class RayFromInside : public PhysicsTest, public ::testing::WithParamInterface<ShapeDesc> {};

TEST_P(RayFromInside, DoesNotHitTheColliderContainingTheOrigin) {
    ColliderDesc d;
    d.shape = GetParam();
    const ColliderId c = world.add_collider(d);
    ASSERT_TRUE(c.valid());
    // The origin lies inside every shape of the suite. Each ray is long enough to leave through
    // the surface, and that outward crossing must not be reported either.
    for (Vec3 dir : {Vec3::right(), Vec3::up(), Vec3{1, -1, 0.5f}})
        EXPECT_FALSE(world.raycast({0.1f, 0.05f, 0}, dir, 10)) << dir.x << "," << dir.y;
    // A ray from outside shows that the misses above come from where the ray starts and not from a
    // collider absent from the world. The normal faces back against the ray.
    const auto outside = world.raycast({-5, 0, 0}, Vec3::right(), 10);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->collider, c);
    EXPECT_NEAR(outside->normal.x, -1.0f, 1e-3f);
}

// The hull's eight points are the corners of the same cube as the box case, so both must give the
// same answers.
INSTANTIATE_TEST_SUITE_P(Shapes, RayFromInside,
                         ::testing::Values(ShapeDesc::box({0.5f, 0.5f, 0.5f}), ShapeDesc::sphere(0.6f),
                                           ShapeDesc::capsule(0.5f, 2.0f), ShapeDesc::cylinder(0.5f, 1.0f),
                                           ShapeDesc::convex_hull({{-0.5f, -0.5f, -0.5f},
                                                                   {0.5f, -0.5f, -0.5f},
                                                                   {0.5f, -0.5f, 0.5f},
                                                                   {-0.5f, -0.5f, 0.5f},
                                                                   {-0.5f, 0.5f, -0.5f},
                                                                   {0.5f, 0.5f, -0.5f},
                                                                   {0.5f, 0.5f, 0.5f},
                                                                   {-0.5f, 0.5f, 0.5f}})));

TEST_F(QueriesTest, LinecastStopsAtItsEnd) {
    // The near face is at z = 5 - 1 = 4. The first line ends 0.1 short of it, the second 0.1
    // beyond.
    add_static_box({0, 0, 5}, {1, 1, 1});
    EXPECT_FALSE(world.linecast({0, 0, 0}, {0, 0, 3.9f}));
    const auto hit = world.linecast({0, 0, 0}, {0, 0, 4.1f});
    ASSERT_TRUE(hit);
    // The distance is a length along the line, not a fraction of it: 4.0, where the fraction would
    // be about 0.98.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
}

TEST_F(QueriesTest, HullSurfaceSitsOnItsPoints) {
    // A ramp: Bullet's hull margin must not inflate it.
    ColliderDesc d;
    // The top slopes from y = 0 at z = -1 to y = 1 at z = 1, so its height is 0.5 + 0.5z, for
    // example 0.25 at z = -0.5.
    d.shape = ShapeDesc::convex_hull({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {-1, 1, 1}, {1, 1, 1}});
    world.add_collider(d);
    for (float z : {-0.5f, 0.0f, 0.5f}) {
        const auto slope = world.raycast({0, 5, z}, Vec3::down(), 10);
        ASSERT_TRUE(slope);
        EXPECT_NEAR(slope->point.y, 0.5f + 0.5f * z, 2e-3f) << z;
    }
    // The flat underside is checked from below too, since a margin would push it under y = 0.
    const auto bottom = world.raycast({0.3f, -5, 0.2f}, Vec3::up(), 10);
    ASSERT_TRUE(bottom);
    EXPECT_NEAR(bottom->point.y, 0.0f, 2e-3f);
}

TEST_F(QueriesTest, TriangleMeshIsStaticOnlyAndHitFromAbove) {
    ColliderDesc d;
    // Both triangles are wound so that the cross product of their edges points up, which agrees
    // with the normal expected below.
    d.shape = ShapeDesc::triangle_mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    const ColliderId mesh = world.add_collider(d);
    ASSERT_TRUE(mesh.valid());
    const auto hit = world.raycast({1, 2, 1}, Vec3::down(), 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    // The same desc, now attached to a body, must be refused. add_collider reports this through an
    // invalid id, so callers have to check valid().
    d.body = world.create_body({});
    EXPECT_FALSE(world.add_collider(d).valid());
}

TEST_F(QueriesTest, MovedAndRescaledStaticCollidersAreFoundWhereTheyNowAre) {
    const ColliderId box = add_static_box({0, 0, 5}, {0.5f, 0.5f, 0.5f});
    // No step runs between these changes and the rays, so queries must see a new pose or scale at
    // once. The near face moves from z = 4.5 to 8 - 0.5 = 7.5, and doubling the half extent to 1
    // brings it to 7.
    world.set_collider_pose(box, {0, 0, 8}, Quat::identity());
    auto hit = world.raycast({0, 0, 0}, Vec3::forward(), 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
    world.set_collider_scale(box, {2, 2, 2});
    hit = world.raycast({0, 0, 0}, Vec3::forward(), 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);
    EXPECT_NEAR(world.collider_bounds(box).extents().x, 1.0f, 1e-4f);
}

TEST_F(QueriesTest, OverlapsListCollidersInCreationOrderByMaskAndTriggerChoice) {
    const ColliderId a = add_static_box({0, 0, 0}, {1, 1, 1}, 2);
    const ColliderId zone = add_static_box({1.5f, 0, 0}, {1, 1, 1}, 2, true);
    const ColliderId other_layer = add_static_box({-1.5f, 0, 0}, {1, 1, 1}, 6);
    ColliderId ball;
    add_ball({0, 1.8f, 0}, floating(), &ball, 2);
    add_static_box({0, 0, 10}, {1, 1, 1}, 2);  // far away

    std::vector<ColliderId> found;
    // `found` is reused without clearing, so each query has to replace the old contents. The order
    // is compared as well: it follows creation, not distance.
    world.overlap_sphere({0, 0.5f, 0}, 1.5f, kAllLayers, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{a, zone, other_layer, ball}));
    // Each filter removes one collider: the mask drops `other_layer` (layer 6) and the trigger
    // flag drops `zone`.
    world.overlap_sphere({0, 0.5f, 0}, 1.5f, 1u << 2, found, /*include_triggers=*/false);
    EXPECT_EQ(found, (std::vector<ColliderId>{a, ball}));
    // The query box covers x 1.3 to 1.7, past the edge of `a` at x = 1. Finding `zone` also shows
    // that triggers are included by default.
    world.overlap_box({1.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, Quat::identity(), kAllLayers, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{zone}));
}

}  // namespace
}  // namespace engine::physics::testing
