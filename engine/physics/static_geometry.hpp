#pragma once
// The scene's static collision geometry as a triangle soup (navmesh baking).
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class World;
namespace physics {

// Appends the world-space triangles of every enabled, non-trigger collider without a
// Rigidbody (own or parent) on active objects: boxes as 12 triangles, mesh shapes as
// their faces, cylinders and capsules as prisms. Upward faces are wound so that
// cross(v1 - v0, v2 - v0) points +Y. Indices are three per triangle into `vertices`
// (offset by what was already there).
void collect_static_geometry(World& w, std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace physics
}  // namespace engine
