#pragma once
// Ray tests for the convex shapes the engine builds (boxes, spheres, capsules,
// convex hulls), without Bullet's GJK.
//
// Bullet sees each of these shapes as a core (a point, a Y segment, a box or a
// hull) swept by a ball of the shape's margin: boxes and hulls have rounded edges
// and corners of the margin's radius. Its GJK ray cast steps along the ray by
// the distance to that swept shape until it is within 1 mm, and gives up when the
// ray turns away, leaves its length or starts inside the core. We take the same
// steps with the distance to the swept shape worked out in closed form, so the
// answers (the 1 mm contact skin, a start inside the margin counting as a hit at
// 0) stay the ones the game has always had. Two knife edges go to Bullet, whose
// answer there is decided by its rounding: rays starting inside the core, and
// rays touching a face they run along.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

enum class ShapeRay {
    Miss,
    Hit,
    Unsupported,  // not a shape or a case answered here: ask Bullet
};

struct ShapeRayHit {
    btScalar fraction = 1;      // along from -> to
    btVector3 normal{0, 0, 0};  // world space, unit, facing the ray
};

// Ray from `from` to `to` (world space) against `shape` placed at `pose`.
ShapeRay ray_test_shape(const btCollisionShape& shape, const btTransform& pose,
                        const btVector3& from, const btVector3& to, ShapeRayHit& hit);

}  // namespace engine::physics
