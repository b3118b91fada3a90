/*
 * Builds the vertex and index data of the engine's basic shapes. build_mesh picks segment counts
 * for the detail level and calls one generator per kind. Each generator feeds a local MeshBuilder,
 * either face by face or by handing lathe() a profile to revolve around Y, and moves the finished
 * mesh out with take(). Winding is settled in one place, triangle(), from the vertex normals, so
 * generators must supply outward normals but may list corners in either direction.
 */
#include "engine/render/mesh_gen.hpp"

#include <cmath>

namespace engine::render {
namespace {

// Segment counts of the round meshes at each detail level.
struct Tessellation {
    int slices;  // around Y for spheres, capsules, cylinders, tori
    int stacks;  // pole to pole on a sphere
    int tube;    // around a torus tube
    int arch;    // along the arch's half circle
};

// Stack counts must stay even: capsule() gives half to each end, and the integer division would
// drop one from an odd count.
Tessellation tessellation(MeshDetail detail) {
    return detail == MeshDetail::High ? Tessellation{32, 16, 16, 24} : Tessellation{12, 6, 8, 10};
}

// Collects one mesh. Positions and normals grow together, so an index refers to the same vertex in
// both.
class MeshBuilder {
public:
    std::uint32_t vertex(Vec3 p, Vec3 n) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n.normalized());
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }

    // Adds a triangle, wound to face the way its vertex normals point; slivers are dropped
    // (they appear where a lathe profile touches the axis or has a hard edge).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_.positions;
        const auto& n = mesh_.normals;
        Vec3 face = cross(p[b] - p[a], p[c] - p[a]);
        // The cross product's length is twice the area, so this drops triangles whose cross
        // product is shorter than 1e-6. Their direction would be too unreliable for the winding
        // test below.
        if (face.sqr_length() < 1e-12f) return;
        // Swapping two corners reverses the winding, which leaves triangles counter-clockwise when
        // seen from the side the normals point to.
        if (dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // Corners must follow the outline, since the split runs along a to c. Each half is checked by
    // itself, so a quad with two coinciding corners still yields one triangle.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Flat quad centred at c with edge vectors u and v (normal along u x v's outward side `n`).
    void flat_quad(Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
        Vec3 hu = u * 0.5f, hv = v * 0.5f;
        // C++ does not fix the order in which these four calls run, so vertex numbering may vary,
        // but each index still reaches its own corner.
        quad(vertex(c - hu - hv, n), vertex(c + hu - hv, n), vertex(c + hu + hv, n), vertex(c - hu + hv, n));
    }

    // Revolves a profile (radius, y) with normals (radial, y) around the Y axis.
    struct ProfilePoint { float r, y, nr, ny; };
    // Each profile point becomes a row of slices + 1 vertices, the last repeating the first
    // position to close the seam. A high-detail sphere has 17 rows of 33, or 561 vertices.
    void lathe(const std::vector<ProfilePoint>& profile, int slices) {
        std::uint32_t base = static_cast<std::uint32_t>(mesh_.positions.size());
        for (const ProfilePoint& pp : profile)
            for (int s = 0; s <= slices; ++s) {
                float a = 2.0f * kPi * s / slices;
                float ca = std::cos(a), sa = std::sin(a);
                vertex({pp.r * ca, pp.y, pp.r * sa}, {pp.nr * ca, pp.ny, pp.nr * sa});
            }
        std::uint32_t row = static_cast<std::uint32_t>(slices + 1);
        // Writing i + 1 on the left keeps an empty profile from wrapping size() - 1 around to a
        // huge unsigned value.
        for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
                std::uint32_t a = base + i * row + s, b = a + 1, c = a + row + 1, d = a + row;
                quad(a, b, c, d);
            }
    }

    // Moves the mesh out, so it must be the last call on a builder.
    MeshData take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

using PP = MeshBuilder::ProfilePoint;

// Half circle of radius r centred at (0, cy), from angle a0 to a1 (radians, 0 = +radial).
void arc_profile(std::vector<PP>& out, float r, float cy, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * i / steps;
        float c = std::cos(a), s = std::sin(a);
        // At a pole the cosine can round to just below zero; the clamp stops that radius from
        // crossing the axis.
        out.push_back({std::max(0.0f, r * c), cy + r * s, c, s});
    }
}

// Faces share no vertices, because each corner needs three different normals: 24 vertices for a
// cube from -0.5 to 0.5.
MeshData box() {
    MeshBuilder b;
    b.flat_quad({0.5f, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    b.flat_quad({-0.5f, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    b.flat_quad({0, 0.5f, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    b.flat_quad({0, -0.5f, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    b.flat_quad({0, 0, 0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    b.flat_quad({0, 0, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return b.take();
}

MeshData sphere(const Tessellation& t) {
    std::vector<PP> p;
    arc_profile(p, 0.5f, 0.0f, -kPi / 2, kPi / 2, t.stacks);
    MeshBuilder b;
    b.lathe(p, t.slices);
    return b.take();
}

// Two half circles centred at y = -0.5 and 0.5 give a total height of 2. No wall points are
// needed: the first arc ends and the second begins with a horizontal normal at radius 0.5, so the
// lathe's band between them is the straight side.
MeshData capsule(const Tessellation& t) {
    std::vector<PP> p;
    arc_profile(p, 0.5f, -0.5f, -kPi / 2, 0.0f, t.stacks / 2);
    arc_profile(p, 0.5f, 0.5f, 0.0f, kPi / 2, t.stacks / 2);
    MeshBuilder b;
    b.lathe(p, t.slices);
    return b.take();
}

MeshData cylinder(const Tessellation& t) {
    // Repeated rim points with different normals give hard cap edges.
    std::vector<PP> p = {{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0},
                         {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1},   {0, 1, 0, 1}};
    MeshBuilder b;
    // The bands between repeated rim points have no area and are dropped by triangle(), leaving
    // two caps and a wall with a total height of 2.
    b.lathe(p, t.slices);
    return b.take();
}

// The ring lies in the XZ plane with outer radius 0.35 + 0.15 = 0.5 and height 0.3.
MeshData torus(const Tessellation& t) {
    constexpr float kMajor = 0.35f, kMinor = 0.15f;
    std::vector<PP> p;
    // The last step repeats the first point, which closes the tube.
    for (int i = 0; i <= t.tube; ++i) {
        float a = 2.0f * kPi * i / t.tube;
        p.push_back({kMajor + kMinor * std::cos(a), kMinor * std::sin(a), std::cos(a), std::sin(a)});
    }
    MeshBuilder b;
    b.lathe(p, t.slices);
    return b.take();
}

// Corners sit at multiples of 60 degrees, the first on +X, at distance 0.5; the flats are
// therefore about 0.87 apart.
MeshData hex_prism() {
    MeshBuilder b;
    Vec3 corner[6];
    for (int k = 0; k < 6; ++k) {
        float a = kPi / 3 * k;
        corner[k] = {0.5f * std::cos(a), 0, 0.5f * std::sin(a)};
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? 0.5f : -0.5f;
        Vec3 n{0, cap ? 1.0f : -1.0f, 0};
        std::uint32_t centre = b.vertex({0, y, 0}, n);
        std::uint32_t first = b.vertex(corner[0] + Vec3{0, y, 0}, n);
        std::uint32_t prev = first;
        for (int k = 1; k <= 6; ++k) {
            // The sixth step returns to the first rim vertex, which closes the fan and avoids
            // reading corner[6], past the end of the array.
            std::uint32_t cur = k == 6 ? first : b.vertex(corner[k] + Vec3{0, y, 0}, n);
            b.triangle(centre, prev, cur);
            prev = cur;
        }
    }
    for (int k = 0; k < 6; ++k) {
        Vec3 a = corner[k], c = corner[(k + 1) % 6];
        // The side's normal points midway between its two corners, 30 degrees for the first side.
        // Own vertices per side keep the edges sharp.
        float mid = kPi / 3 * (k + 0.5f);
        Vec3 n{std::cos(mid), 0, std::sin(mid)};
        b.quad(b.vertex(a + Vec3{0, -0.5f, 0}, n), b.vertex(c + Vec3{0, -0.5f, 0}, n),
               b.vertex(c + Vec3{0, 0.5f, 0}, n), b.vertex(a + Vec3{0, 0.5f, 0}, n));
    }
    return b.take();
}

// A wedge filling the unit cube's lower half, rising from y = -0.5 at z = -0.5 to y = 0.5 at z =
// 0.5.
MeshData ramp() {
    MeshBuilder b;
    const Vec3 lo_front{0, -0.5f, -0.5f}, lo_back{0, -0.5f, 0.5f}, hi_back{0, 0.5f, 0.5f};
    const Vec3 x{0.5f, 0, 0};
    b.flat_quad({0, -0.5f, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});  // bottom
    b.flat_quad({0, 0, 0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // tall back
    // The slope runs along (0, 1, 1), so (0, 1, -1) is perpendicular to it and points up towards
    // the low end.
    Vec3 slope_n = Vec3{0, 1, -1}.normalized();
    b.quad(b.vertex(lo_front - x, slope_n), b.vertex(lo_front + x, slope_n), b.vertex(hi_back + x, slope_n),
           b.vertex(hi_back - x, slope_n));
    for (float side : {-1.0f, 1.0f}) {
        Vec3 n{side, 0, 0};
        b.triangle(b.vertex(lo_front + x * side, n), b.vertex(lo_back + x * side, n), b.vertex(hi_back + x * side, n));
    }
    return b.take();
}

// A single face looking up; with back-face culling it is invisible from below.
MeshData plane() {
    MeshBuilder b;
    b.flat_quad({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    return b.take();
}

// The feet stand on y = 0 and the top reaches 0.5 + 0.425 + 0.075 = 1, with the outer sides at x =
// -0.5 and 0.5.
MeshData arch(const Tessellation& t) {
    // A rectangular bar swept along legs and a half circle: centre line radius 0.425,
    // bar 0.15 thick in the arch plane and 1 deep along Z.
    constexpr float kCentre = 0.425f, kHalfBar = 0.075f, kLegTop = 0.5f, kHalfDepth = 0.5f;
    struct PathPoint { Vec3 p, out; };  // centre line point and its outward direction in XY
    std::vector<PathPoint> path;
    // The arc's first point lies straight above this one, so the left leg is simply the first
    // segment; the right leg is the last.
    path.push_back({{-kCentre, 0, 0}, {-1, 0, 0}});
    const int arc_steps = t.arch;
    for (int i = 0; i <= arc_steps; ++i) {
        // Runs from pi down to 0, left to right over the top, continuing the path from the left
        // foot.
        float a = kPi - kPi * i / arc_steps;
        Vec3 d{std::cos(a), std::sin(a), 0};
        path.push_back({Vec3{0, kLegTop, 0} + d * kCentre, d});
    }
    path.push_back({{kCentre, 0, 0}, {1, 0, 0}});

    MeshBuilder b;
    const Vec3 front{0, 0, -kHalfDepth}, back{0, 0, kHalfDepth};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const PathPoint& s = path[i];
        const PathPoint& e = path[i + 1];
        Vec3 so = s.p + s.out * kHalfBar, si = s.p - s.out * kHalfBar;
        Vec3 eo = e.p + e.out * kHalfBar, ei = e.p - e.out * kHalfBar;
        // Each end uses its own outward direction, so shading is smooth around the curve and flat
        // along the legs. The inner surface below does the same with negated directions.
        b.quad(b.vertex(so + front, s.out), b.vertex(eo + front, e.out), b.vertex(eo + back, e.out),
               b.vertex(so + back, s.out));
        b.quad(b.vertex(si + front, -s.out), b.vertex(ei + front, -e.out), b.vertex(ei + back, -e.out),
               b.vertex(si + back, -s.out));
        for (Vec3 face : {front, back}) {
            Vec3 n = face.normalized();
            b.quad(b.vertex(si + face, n), b.vertex(ei + face, n), b.vertex(eo + face, n), b.vertex(so + face, n));
        }
    }
    // The sweep leaves both ends open, so each foot gets a cap facing down.
    for (const PathPoint* foot : {&path.front(), &path.back()}) {
        Vec3 n{0, -1, 0};
        Vec3 o = foot->p + foot->out * kHalfBar, in = foot->p - foot->out * kHalfBar;
        b.quad(b.vertex(o + front, n), b.vertex(in + front, n), b.vertex(in + back, n), b.vertex(o + back, n));
    }
    return b.take();
}

}  // namespace

// Detail affects only the kinds that take the tessellation; box, hex prism, ramp and plane come
// out the same at either level.
MeshData build_mesh(MeshKind kind, MeshDetail detail) {
    const Tessellation t = tessellation(detail);
    switch (kind) {
        case MeshKind::Box: return box();
        case MeshKind::Sphere: return sphere(t);
        case MeshKind::Capsule: return capsule(t);
        case MeshKind::Cylinder: return cylinder(t);
        case MeshKind::HexPrism: return hex_prism();
        case MeshKind::Ramp: return ramp();
        case MeshKind::Plane: return plane();
        case MeshKind::Torus: return torus(t);
        case MeshKind::Arch: return arch(t);
        case MeshKind::Count: break;
    }
    // Count and values outside the enumeration give an empty mesh, with no vertices or indices.
    return {};
}

// Returns string literals, which stay valid for the whole program and must not be freed.
const char* mesh_kind_name(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return "box";
        case MeshKind::Sphere: return "sphere";
        case MeshKind::Capsule: return "capsule";
        case MeshKind::Cylinder: return "cylinder";
        case MeshKind::HexPrism: return "hex_prism";
        case MeshKind::Ramp: return "ramp";
        case MeshKind::Plane: return "plane";
        case MeshKind::Torus: return "torus";
        case MeshKind::Arch: return "arch";
        case MeshKind::Count: break;
    }
    return "unknown";
}

}  // namespace engine::render
