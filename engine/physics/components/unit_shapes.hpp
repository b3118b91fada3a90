#pragma once
// The unit primitives a MeshCollider names: points and triangles inside the unit
// cube, with outward faces wound counter-clockwise seen from outside in the
// game's left-handed frame, so upward faces have cross(v1 - v0, v2 - v0) along +Y.
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::physics {

struct UnitMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
};

// "hexagon", "ramp" or "wedge"; false for an unknown name.
bool unit_mesh(std::string_view name, UnitMesh& out);
// Whether `name` is one of the unit primitives.
bool is_unit_mesh(std::string_view name);

}  // namespace engine::physics
