// Static collision geometry for the navmesh bake: triangles straight from the
// collider components (no Bullet), so it also works without a physics service.
#include "engine/physics/static_geometry.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/unit_shapes.hpp"

namespace engine::physics {
namespace {

// The corners lie on the circle, so the flat sides sit a little inside it: with 12 sides their
// middles are at about 0.97 of the radius. Spheres use this prism too.
constexpr int kRoundSides = 12;  // sides of the prism standing in for cylinders and capsules

// A mesh in the collider's unit frame, placed by `to_world`.
template <class F>
void append(const UnitMesh& m, F to_world, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    // Taken before any vertex is added: the mesh's own indices count from 0, and base shifts them
    // past what the list already held.
    int base = int(vertices.size());
    for (Vec3 v : m.vertices) vertices.push_back(to_world(v));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        int a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // A mirroring scale flips the winding; keep outward faces outward.
        Vec3 n0 = cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        Vec3 w0 = vertices[base + a], w1 = vertices[base + b], w2 = vertices[base + c];
        Vec3 n1 = cross(w1 - w0, w2 - w0);
        Vec3 centre_local = (m.vertices[a] + m.vertices[b] + m.vertices[c]) * (1.0f / 3.0f);
        // Carries the unit-frame normal through to_world as a difference of two points, which
        // cancels the translation. Its dot with n1 is negative when to_world mirrors; a triangle
        // squashed flat gives 0 and keeps its order.
        Vec3 out_world = to_world(centre_local + n0) - to_world(centre_local);
        if (dot(n1, out_world) < 0) std::swap(b, c);
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    }
}

// Unit cube faces with outward winding.
UnitMesh box_mesh() {
    UnitMesh m;
    // Each bit of i picks the sign of one axis, so vertex 5 (bits 1 and 4) is (0.5, -0.5, 0.5).
    // The face table below relies on this numbering.
    for (int i = 0; i < 8; ++i) m.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        Vec3 a = m.vertices[f[0]], b = m.vertices[f[1]], c = m.vertices[f[2]];
        Vec3 centre = (m.vertices[f[0]] + m.vertices[f[2]]) * 0.5f;
        // The cube is centred on the origin, so a face's centre also points outward. Face {0, 1,
        // 3, 2} at z = -0.5 has its normal along +Z, against its centre, and becomes 0, 2, 3, 1.
        bool flip = dot(cross(b - a, c - a), centre) < 0;
        int q[4] = {f[0], f[1], f[2], f[3]};
        if (flip) std::swap(q[1], q[3]);
        for (int t : {q[0], q[1], q[2], q[0], q[2], q[3]}) m.indices.push_back(t);
    }
    return m;
}

// Prism of radius 0.5 and height 1 along Y.
UnitMesh round_prism() {
    UnitMesh m;
    // The bottom ring is 0 to 11 and the top ring 12 to 23, so adding kRoundSides to a bottom
    // index gives the vertex straight above.
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < kRoundSides; ++i) {
            float a = float(i) * 2 * kPi / kRoundSides;
            m.vertices.push_back({0.5f * std::cos(a), layer ? 0.5f : -0.5f, 0.5f * std::sin(a)});
        }
    // Winds the triangle to face outward whatever order its corners come in, so the calls below
    // need only a rough outward direction.
    auto tri = [&](int a, int b, int c, Vec3 outward) {
        Vec3 n = cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (dot(n, outward) < 0) std::swap(b, c);
        for (int t : {a, b, c}) m.indices.push_back(t);
    };
    for (int i = 1; i + 1 < kRoundSides; ++i) {
        tri(kRoundSides, kRoundSides + i, kRoundSides + i + 1, Vec3::up());
        tri(0, i, i + 1, Vec3::down());
    }
    for (int i = 0; i < kRoundSides; ++i) {
        int j = (i + 1) % kRoundSides;
        // The sum of two neighbouring corners points through the middle of their side; clearing y
        // makes it horizontal.
        Vec3 out = m.vertices[i] + m.vertices[j];
        out.y = 0;
        tri(i, j, j + kRoundSides, out);
        tri(i, j + kRoundSides, i + kRoundSides, out);
    }
    return m;
}

}  // namespace

void collect_static_geometry(World& w, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    const UnitMesh box = box_mesh();
    const UnitMesh prism = round_prism();
    UnitMesh mesh;
    for (const auto& o : w.objects()) {
        if (!o->alive() || !o->active_in_hierarchy()) continue;
        for (const auto& comp : o->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->alive() || !c->enabled() || c->is_trigger() || c->attached_rigidbody()) continue;
            const Transform& t = c->transform();
            Vec3 pos = t.position(), s = t.lossy_scale();
            Quat rot = t.rotation();
            // The offset uses the signed scale, so mirroring moves the collider to the other side:
            // centre x 1 at scale -2 lands at -2 before rotation. The sizes below use the absolute
            // scale.
            Vec3 centre = pos + rot * Vec3{c->center().x * s.x, c->center().y * s.y, c->center().z * s.z};
            ShapeDesc d = c->shape_desc();
            Quat srot = rot * c->shape_rotation();
            Vec3 ss = c->shape_scale(s);
            ss = {std::abs(ss.x), std::abs(ss.y), std::abs(ss.z)};
            const UnitMesh* m = nullptr;
            Vec3 size;  // unit mesh to local size
            switch (d.type) {
                case ShapeType::Box:
                    m = &box;
                    // The unit cube spans -0.5 to 0.5, hence the doubling: half extent 1.5 at
                    // scale 2 gives size 6, with corners 3 from the centre.
                    size = {d.half_extents.x * 2 * ss.x, d.half_extents.y * 2 * ss.y, d.half_extents.z * 2 * ss.z};
                    break;
                case ShapeType::Sphere: {
                    float r = d.radius * std::max({ss.x, ss.y, ss.z});
                    m = &prism;
                    size = {2 * r, 2 * r, 2 * r};
                    break;
                }
                case ShapeType::Capsule:
                case ShapeType::Cylinder: {
                    float r = d.radius * std::max({ss.x, ss.z});
                    m = &prism;
                    size = {2 * r, std::max(d.height * ss.y, 2 * r), 2 * r};
                    break;
                }
                case ShapeType::ConvexHull:
                case ShapeType::TriangleMesh: {
                    auto* mc = dynamic_cast<MeshCollider*>(c);
                    // A collider that is no MeshCollider, or whose shape unit_mesh does not
                    // accept, falls back to the hexagon.
                    if (!mc || !unit_mesh(mc->shape(), mesh)) unit_mesh("hexagon", mesh);
                    m = &mesh;
                    size = ss;
                    break;
                }
            }
            append(*m, [&](Vec3 v) { return centre + srot * Vec3{v.x * size.x, v.y * size.y, v.z * size.z}; },
                   vertices, indices);
        }
    }
}

}  // namespace engine::physics
