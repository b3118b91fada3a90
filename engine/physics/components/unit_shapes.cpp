#include "engine/physics/components/unit_shapes.hpp"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Adds a convex face (points in order around it) as a triangle fan, flipped when
// its normal would point against `outward`.
void add_face(UnitMesh& m, std::initializer_list<int> ring, Vec3 outward) {
    std::vector<int> r(ring);
    Vec3 a = m.vertices[r[0]], b = m.vertices[r[1]], c = m.vertices[r[2]];
    if (dot(cross(b - a, c - a), outward) < 0) std::reverse(r.begin(), r.end());
    for (size_t i = 1; i + 1 < r.size(); ++i) {
        m.indices.push_back(r[0]);
        m.indices.push_back(r[i]);
        m.indices.push_back(r[i + 1]);
    }
}

void hexagon(UnitMesh& m) {
    // Flat hexagonal prism: corners at radius 0.5 on the x axis and every 60 degrees, y from -0.5 to 0.5.
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < 6; ++i) {
            float a = float(i) * kPi / 3.0f;
            m.vertices.push_back({0.5f * std::cos(a), layer ? 0.5f : -0.5f, 0.5f * std::sin(a)});
        }
    add_face(m, {6, 7, 8, 9, 10, 11}, Vec3::up());
    add_face(m, {0, 1, 2, 3, 4, 5}, Vec3::down());
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        Vec3 mid = (m.vertices[i] + m.vertices[j]) * 0.5f;
        add_face(m, {i, j, j + 6, i + 6}, Vec3{mid.x, 0, mid.z});
    }
}

void ramp(UnitMesh& m) {
    // Slope rising toward +Z: full height at z = +0.5, zero height at z = -0.5.
    m.vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                  {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
    add_face(m, {0, 1, 2, 3}, Vec3::down());
    add_face(m, {0, 1, 5, 4}, Vec3{0, 1, -1});
    add_face(m, {3, 2, 5, 4}, Vec3::forward());
    add_face(m, {0, 3, 4}, Vec3::left());
    add_face(m, {1, 2, 5}, Vec3::right());
}

void wedge(UnitMesh& m) {
    // Roof: ridge along Z at the top centre, both slopes down to the bottom edges.
    m.vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                  {-0.5f, -0.5f, 0.5f},  {0.0f, 0.5f, -0.5f},  {0.0f, 0.5f, 0.5f}};
    add_face(m, {0, 1, 2, 3}, Vec3::down());
    add_face(m, {0, 3, 5, 4}, Vec3{-1, 0.5f, 0});
    add_face(m, {1, 2, 5, 4}, Vec3{1, 0.5f, 0});
    add_face(m, {0, 1, 4}, Vec3::back());
    add_face(m, {3, 2, 5}, Vec3::forward());
}

}  // namespace

bool is_unit_mesh(std::string_view name) { return name == "hexagon" || name == "ramp" || name == "wedge"; }

bool unit_mesh(std::string_view name, UnitMesh& out) {
    out.vertices.clear();
    out.indices.clear();
    if (name == "hexagon") hexagon(out);
    else if (name == "ramp") ramp(out);
    else if (name == "wedge") wedge(out);
    else return false;
    return true;
}

}  // namespace engine::physics
