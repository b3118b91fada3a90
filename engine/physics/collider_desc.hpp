#pragma once
// Collider shapes, materials and creation parameters.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine::physics {

// Kind of collision shape; triangle meshes are for static colliders only.
enum class ShapeType : uint8_t { Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh };

// Geometry of a collider in its own frame, before the owner's scale.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vec3 half_extents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                  // sphere, capsule, cylinder
    float height = 2.0f;                  // capsule (caps included) and cylinder, along local Y
    std::vector<Vec3> points;             // hull points, or mesh vertices
    std::vector<uint32_t> indices;        // mesh: three vertex indices per triangle

    // Box from half extents.
    static ShapeDesc box(Vec3 half_extents);
    // Box from its full size, as level data states it.
    static ShapeDesc box_size(Vec3 size) { return box(size * 0.5f); }
    // Sphere of the given radius.
    static ShapeDesc sphere(float radius);
    // Capsule along local Y; `height` is the total height including both caps.
    static ShapeDesc capsule(float radius, float height);
    // Cylinder along local Y with total height `height`.
    static ShapeDesc cylinder(float radius, float height);
    // Convex hull of the points (hex tiles, ramps).
    static ShapeDesc convex_hull(std::vector<Vec3> points);
    // Triangle mesh; static colliders only.
    static ShapeDesc triangle_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
};

// Surface response. Pairs combine friction by average and bounciness by maximum.
struct Material {
    float friction = 0.6f;
    float bounciness = 0.0f;
    constexpr bool operator==(const Material&) const = default;
};

// Creation parameters of a collider.
struct ColliderDesc {
    ShapeDesc shape;
    BodyId body;      // empty: a static collider placed at `position`/`rotation` in the world
    Vec3 position;    // offset from the body, or the world position of a static collider
    Quat rotation;    // rotation relative to the body, or the world rotation of a static collider
    Vec3 scale{1, 1, 1};  // the owner's world scale, multiplied into the shape's sizes
    bool is_trigger = false;  // reports overlaps, never pushes
    uint8_t layer = 0;        // 0..31
    Material material;
    bool enabled = true;
    uint64_t user = 0;        // free value for the owner (maps back to its component)
};

}  // namespace engine::physics
