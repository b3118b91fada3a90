#pragma once
// Builds Bullet shapes from shape descriptions, with the owner's scale applied.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/collider_desc.hpp"

namespace engine::physics {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;   // null when the description is unusable
    std::unique_ptr<btTriangleMesh> mesh;      // triangle data a mesh shape points into
};

// Shape sized by desc * |scale| (radii take the largest scale across them).
BuiltShape build_shape(const ShapeDesc& desc, Vec3 scale);

// Radius of a sphere that fits inside the shape, for continuous detection.
float inner_radius(const btCollisionShape& shape);

}  // namespace engine::physics
