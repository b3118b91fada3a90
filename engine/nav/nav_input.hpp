#pragma once
// The static geometry a navmesh is baked from: a triangle soup in world space.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::nav {

// Triangle soup of the level's walkable and blocking static geometry (floors, ramps,
// walls). A triangle can only be walked on when cross(b - a, c - a) points up, so the
// shape helpers wind every face outward; add_triangle keeps the order it is given.
struct NavInput {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    // Appends one triangle exactly as given (a floor only if cross(b - a, c - a).y > 0).
    void add_triangle(Vec3 a, Vec3 b, Vec3 c);
    // Appends a box given by its centre, rotation and full size as 12 outward-facing triangles.
    void add_box(Vec3 center, Quat rotation, Vec3 size);
    // Appends a convex mesh placed by position, rotation and scale; each face is rewound to
    // point away from the mesh centre (a flat mesh faces up). Returns false and appends
    // nothing when an index is out of range or the index count is not a multiple of 3.
    bool add_convex_mesh(std::span<const Vec3> local_vertices, std::span<const std::uint32_t> local_indices,
                         Vec3 position, Quat rotation, Vec3 scale = Vec3::one());

    std::size_t triangle_count() const { return indices.size() / 3; }
};

}  // namespace engine::nav
