/*
 * Turns triangles, boxes and convex meshes into one world-space triangle soup for the bake. Boxes
 * and convex meshes are first moved to world space, then each face goes through a shared helper
 * that picks its winding from a point inside the shape and appends it. Vertices are not shared
 * between triangles, and new shapes go after whatever the input already holds.
 */
#include "engine/nav/nav_input.hpp"

namespace engine::nav {

namespace {

// Appends a, b, c wound so the face normal points away from `inside`; a face through
// `inside` (a flat mesh) is made to face up instead.
void append_facing_out(NavInput& input, Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    const Vec3 normal = cross(b - a, c - a);
    const Vec3 outward = (a + b + c) / 3.0f - inside;
    const float side = dot(normal, outward);
    // The tolerance grows with the lengths involved: a normal and an offset of length 1 give 2e-6.
    // A zero-area triangle has side 0 and a zero normal, so it keeps its order.
    const float flat_tolerance = 1e-6f * normal.length() * (outward.length() + 1.0f);
    const bool flip = std::fabs(side) <= flat_tolerance ? normal.y < 0 : side < 0;
    input.add_triangle(a, flip ? c : b, flip ? b : c);
}

}  // namespace

void NavInput::add_triangle(Vec3 a, Vec3 b, Vec3 c) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
}

void NavInput::add_box(Vec3 center, Quat rotation, Vec3 size) {
    const Vec3 h = size * 0.5f;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the x, y and z side, so corner 5 is (+x, -y, +z).
        const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        corner[i] = center + rotation * local;
    }
    // Each face as a quad of corner indices; append_facing_out fixes the winding.
    static constexpr int kFaces[6][4] = {
        {0, 1, 3, 2}, {4, 5, 7, 6},  // -z, +z
        {0, 1, 5, 4}, {2, 3, 7, 6},  // -y, +y
        {0, 2, 6, 4}, {1, 3, 7, 5},  // -x, +x
    };
    for (const auto& f : kFaces) {
        append_facing_out(*this, corner[f[0]], corner[f[1]], corner[f[2]], center);
        append_facing_out(*this, corner[f[0]], corner[f[2]], corner[f[3]], center);
    }
}

bool NavInput::add_convex_mesh(std::span<const Vec3> local_vertices, std::span<const std::uint32_t> local_indices,
                               Vec3 position, Quat rotation, Vec3 scale_by) {
    // Both checks come before the first append, so a refused mesh leaves the input untouched.
    if (local_indices.size() % 3 != 0) return false;
    for (auto index : local_indices)
        if (index >= local_vertices.size()) return false;
    // Leaving here also avoids dividing by zero below when there are no vertices.
    if (local_indices.empty()) return true;
    std::vector<Vec3> world;
    world.reserve(local_vertices.size());
    Vec3 centre{};
    for (Vec3 v : local_vertices) {
        // A mirroring scale reverses the winding, which append_facing_out corrects.
        world.push_back(position + rotation * engine::scale(v, scale_by));
        centre += world.back();
    }
    centre = centre / static_cast<float>(world.size());
    for (std::size_t i = 0; i < local_indices.size(); i += 3)
        append_facing_out(*this, world[local_indices[i]], world[local_indices[i + 1]], world[local_indices[i + 2]],
                          centre);
    return true;
}

}  // namespace engine::nav
