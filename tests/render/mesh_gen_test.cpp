// Built-in meshes: watertight, wound outward, and the documented size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/mesh_gen.hpp"

namespace {
using namespace engine;
using namespace engine::render;

// One row of the table: what a mesh must measure. The bounds must match at both detail levels,
// while the volume check is looser for the coarse one.
struct MeshCase {
    MeshKind kind;
    bool closed;
    float volume;  // analytic volume of the ideal shape (0 for open meshes)
    float tolerance;  // relative, for the tessellated approximation
    Vec3 min, max;
};

constexpr float kPiF = 3.14159265f;
// The prism is 1 unit tall, so this area, about 0.65, is also its volume.
const float kHexArea = 3.0f * std::sqrt(3.0f) / 2.0f * 0.25f;  // regular hexagon, circumradius 0.5
// Arch: two legs 0.5 tall plus a half ring, bar 0.15 x 1 in cross-section, centre line radius 0.425.
const float kArchVolume = 0.15f * 1.0f * (2 * 0.5f + kPiF * 0.425f);

// The volumes are the textbook formulas at these sizes: the sphere has diameter 1, so pi / 6 =
// 0.524, and the capsule adds a cylinder of height 1 to two half spheres. Flat-sided shapes must
// match almost exactly; round ones lose some volume between their facets and get 1 to 4 percent. A
// new closed kind needs a row here to have its surface tested.
const MeshCase kCases[] = {
    {MeshKind::Box, true, 1.0f, 1e-4f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Sphere, true, kPiF / 6, 0.03f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Capsule, true, kPiF * 0.25f + kPiF / 6, 0.03f, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::Cylinder, true, kPiF * 0.25f * 2, 0.02f, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::HexPrism, true, kHexArea, 1e-4f, {-0.5f, -0.5f, -0.4331f}, {0.5f, 0.5f, 0.4331f}},
    {MeshKind::Ramp, true, 0.5f, 1e-4f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Plane, false, 0.0f, 0.0f, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    {MeshKind::Torus, true, 2 * kPiF * kPiF * 0.35f * 0.15f * 0.15f, 0.04f, {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}},
    {MeshKind::Arch, true, kArchVolume, 0.01f, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
};

// Readable case names in test output.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << mesh_kind_name(c.kind); }

// The nine shapes are combined with the two detail levels, which gives 18 tests.
class MeshGenTest : public ::testing::TestWithParam<std::tuple<MeshCase, MeshDetail>> {};

// Positions quantised so split vertices (hard edges, seams) compare equal.
using Key = std::tuple<long, long, long>;
// Positions are rounded to steps of 0.0001, so 0.5 and 0.50001 both become 5000. The integers also
// make -0.0 and 0.0 equal.
Key key(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

TEST_P(MeshGenTest, WatertightWoundOutwardAndDocumentedSize) {
    const MeshCase& c = std::get<0>(GetParam());
    const MeshDetail detail = std::get<1>(GetParam());
    MeshData m = build_mesh(c.kind, detail);
    // The coarse level trades volume for vertices; it must still be closed and outward.
    const float tolerance = detail == MeshDetail::Low ? std::max(c.tolerance, 0.2f) : c.tolerance;
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.positions.size(), m.normals.size());

    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vec3 p : m.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float* l = &lo.x;
        const float* h = &hi.x;
        // This tolerance is the same at both levels: a coarse mesh must still reach the full
        // extents.
        EXPECT_NEAR(l[axis], (&c.min.x)[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(h[axis], (&c.max.x)[axis], 1e-3f) << "axis " << axis;
    }

    // Every directed edge must be matched by exactly one edge running the other way.
    std::map<std::pair<Key, Key>, int> edges;
    double volume = 0;
    int normals_against_face = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = m.positions[m.indices[t + k]];
        // For outward winding this vector points out of the surface. Its length is twice the
        // triangle's area, but only its sign against the normals is used.
        Vec3 face = cross(p[1] - p[0], p[2] - p[0]);
        for (int k = 0; k < 3; ++k) {
            ++edges[{key(p[k]), key(p[(k + 1) % 3])}];
            const Vec3 n = m.normals[m.indices[t + k]];
            EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
            // Zero counts as wrong too, which also catches triangles without area, whose face
            // vector is zero.
            if (dot(n, face) <= 0) ++normals_against_face;
        }
        // This is the signed volume of the tetrahedron between the origin and the triangle. Over a
        // closed surface the parts outside the shape cancel and the enclosed volume remains.
        volume += dot(p[0], cross(p[1], p[2])) / 6.0;
    }
    EXPECT_EQ(normals_against_face, 0) << "vertex normals disagree with the winding";
    if (c.closed) {
        int open = 0, doubled = 0;
        for (const auto& [e, count] : edges) {
            if (count > 1) ++doubled;
            // An edge from A to B needs one from B to A, as two neighbouring triangles cross their
            // shared edge in opposite directions. A gap or a flipped triangle breaks the pairing.
            // A mesh turned inside out entirely would still pass, so the sign of the volume is
            // tested as well.
            auto back = edges.find({e.second, e.first});
            if (back == edges.end() || back->second != count) ++open;
        }
        EXPECT_EQ(open, 0) << "edges without a matching opposite edge";
        EXPECT_EQ(doubled, 0) << "edges used twice in the same direction";
        // Positive signed volume means the winding faces out, not in.
        EXPECT_NEAR(volume, c.volume, c.volume * tolerance);
    } else {
        // An open mesh encloses no volume, so its normals are required to point up.
        for (Vec3 n : m.normals) EXPECT_GT(n.y, 0.99f);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, MeshGenTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(MeshDetail::High, MeshDetail::Low)),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores here and the
                             // names must be unique, as in Box_high and Box_low.
                             return std::string(mesh_kind_name(std::get<0>(info.param).kind)) +
                                    (std::get<1>(info.param) == MeshDetail::High ? "_high" : "_low");
                         });

// Round meshes must drop below half their vertices at the coarse level. For flat-sided ones the
// index lists have to be identical, so there is nothing to gain from switching levels.
TEST(MeshGen, CoarseLevelIsSmallerOnlyForRoundMeshes) {
    for (MeshKind k : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Torus, MeshKind::Arch})
        EXPECT_LT(build_mesh(k, MeshDetail::Low).positions.size() * 2, build_mesh(k).positions.size())
            << mesh_kind_name(k);
    for (MeshKind k : {MeshKind::Box, MeshKind::HexPrism, MeshKind::Ramp, MeshKind::Plane})
        EXPECT_EQ(build_mesh(k, MeshDetail::Low).indices, build_mesh(k).indices) << mesh_kind_name(k);
}

TEST(MeshGen, EveryKindHasAMeshAndAName) {
    // Running up to Count makes a newly added kind fail here until it has both a mesh and a name.
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        auto kind = static_cast<MeshKind>(k);
        EXPECT_FALSE(build_mesh(kind).indices.empty()) << mesh_kind_name(kind);
        EXPECT_STRNE(mesh_kind_name(kind), "unknown");
    }
}

TEST(MeshGen, RampRisesTowardsPlusZ) {
    MeshData m = build_mesh(MeshKind::Ramp);
    // The size test already ensures that some vertices reach y = 0.5, so this loop does not pass
    // for lack of a high edge.
    for (Vec3 p : m.positions)
        if (p.y > 0.49f) {
            EXPECT_NEAR(p.z, 0.5f, 1e-4f) << "the high edge belongs at +Z";
        }
}

}  // namespace
