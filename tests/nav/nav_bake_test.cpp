// Baking and querying navmeshes: input errors, face winding, ramps, paths and rays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "nav_courses.hpp"

namespace engine::nav::test {
namespace {

// ---- bad input comes back as a readable error -----------------------------------------

struct BadBake {
    // Also becomes the gtest suffix, so it must be unique within the list and hold only letters,
    // digits and underscores.
    const char* name;
    // Edits an empty input and default settings in place, so a case spells out only what it
    // breaks.
    std::function<void(NavInput&, NavBuildSettings&)> make;
    // A fragment that the error has to contain, not the whole message; the rest of the wording may
    // change freely.
    const char* error_mentions;
};

// Names the case in test listings (the default would print its bytes, pointers included).
void PrintTo(const BadBake& c, std::ostream* os) { *os << c.name; }

class BakeErrors : public ::testing::TestWithParam<BadBake> {};

// A failed bake must hand back a null mesh together with the reason, so callers can test the
// result itself. The shared prefix is checked apart from the fragment that belongs to the case.
TEST_P(BakeErrors, ReturnsMessageAndNoMesh) {
    NavInput in;
    NavBuildSettings settings;
    GetParam().make(in, settings);
    const BakeResult r = bake(in, settings);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mesh, nullptr);
    EXPECT_NE(r.error.find("navmesh bake: "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().error_mentions), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Bake, BakeErrors,
    ::testing::Values(
        BadBake{"EmptyInput", [](NavInput&, NavBuildSettings&) {}, "no triangles"},
        BadBake{"IndexOutOfRange",
                [](NavInput& in, NavBuildSettings&) {
                    add_floor(in, 10, 10);
                    // Overwriting an index rather than adding one keeps the count a multiple of
                    // three, so only the range check can object.
                    in.indices.back() = 999;
                },
                "uses vertex 999"},
        BadBake{"IndexCountNotTriangles",
                [](NavInput& in, NavBuildSettings&) {
                    add_floor(in, 10, 10);
                    // A box has 12 triangles, so 36 indices become 35 while each one left still
                    // names a real vertex.
                    in.indices.pop_back();
                },
                "not a multiple of 3"},
        BadBake{"NonFiniteVertex",
                [](NavInput& in, NavBuildSettings&) {
                    add_floor(in, 10, 10);
                    // The slot chosen here is the number the message has to report.
                    in.vertices[3].y = std::numeric_limits<float>::quiet_NaN();
                },
                "vertex 3 is not a finite"},
        BadBake{"ZeroCellSize",
                [](NavInput& in, NavBuildSettings& s) {
                    add_floor(in, 10, 10);
                    s.cell_size = 0;
                },
                "cell_size"},
        BadBake{"FloorWoundDownward",
                [](NavInput& in, NavBuildSettings&) {
                    // cross(b - a, c - a) points -Y: Recast sees a ceiling, not a floor.
                    in.add_triangle({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5});
                    // The second half is wound the same way: (0, 0, 10) x (-10, 0, 10) has y =
                    // -100. If either half faced up, there would be a surface to walk on and the
                    // bake would succeed.
                    in.add_triangle({5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
                },
                "no walkable surface"},
        BadBake{"GridTooLarge",
                [](NavInput& in, NavBuildSettings& s) {
                    add_floor(in, 4000, 4000);
                    // 4000 / 0.25 gives 16000 cells a side, 256 million in all; the limit has to
                    // be reported as an error.
                    s.cell_size = 0.25f;
                },
                "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the shape helpers wind faces outward, so floors face up --------------------------

struct BoxPose {
    const char* name;
    Quat rotation;
    // May have a negative component, which mirrors the box and would turn its faces inside out if
    // add_box did not allow for it.
    Vec3 size;
};

void PrintTo(const BoxPose& c, std::ostream* os) { *os << c.name; }

class BoxWinding : public ::testing::TestWithParam<BoxPose> {};

// A box is convex and contains its centre, so a face points outward exactly when its normal has a
// positive dot product with the vector from the centre to the triangle's centroid. Only the sign
// matters, so the normal stays unnormalised there.
TEST_P(BoxWinding, EveryFaceNormalPointsOutOfTheBox) {
    NavInput in;
    const Vec3 centre{3, -2, 7};
    in.add_box(centre, GetParam().rotation, GetParam().size);
    ASSERT_EQ(in.triangle_count(), 12u);
    int upward = 0;
    for (std::size_t t = 0; t < in.triangle_count(); ++t) {
        const Vec3 a = in.vertices[in.indices[t * 3]], b = in.vertices[in.indices[t * 3 + 1]],
                   c = in.vertices[in.indices[t * 3 + 2]];
        const Vec3 n = cross(b - a, c - a);
        EXPECT_GT(dot(n, (a + b + c) / 3.0f - centre), 0) << "triangle " << t;
        // The poses only yaw the box or turn it right over, so one face is level and up in each of
        // them; the side faces have y near 0 and the underside -1.
        if (n.normalized().y > 0.99f) ++upward;
    }
    EXPECT_EQ(upward, 2) << "the top face (two triangles) must wind with +Y normal";
}

INSTANTIATE_TEST_SUITE_P(Bake, BoxWinding,
                         ::testing::Values(BoxPose{"Identity", Quat::identity(), {4, 1, 6}},
                                           BoxPose{"Yawed", Quat::euler(0, 37, 0), {4, 1, 6}},
                                           BoxPose{"UpsideDown", Quat::euler(180, 0, 0), {4, 1, 6}},
                                           BoxPose{"MirroredSize", Quat::euler(0, 90, 0), {-4, 1, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bake, ConvexMeshIsRewoundAndFlatMeshFacesUp) {
    // A quad given clockwise-from-above and its twin given the other way round both bake.
    const Vec3 quad[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Triangle 0, 1, 3 has edges (10, 0, 0) and (0, 0, 10), whose cross product points to -Y; the
    // other list reverses each triangle.
    const std::uint32_t down[] = {0, 1, 3, 1, 2, 3};
    const std::uint32_t up[] = {0, 3, 1, 1, 3, 2};
    for (auto indices : {std::span<const std::uint32_t>(down), std::span<const std::uint32_t>(up)}) {
        NavInput in;
        // The offset lifts the quad to y = 1, so the height found below also proves that the
        // position was applied.
        ASSERT_TRUE(in.add_convex_mesh(quad, indices, {0, 1, 0}, Quat::identity()));
        const BakeResult r = bake(in);
        ASSERT_TRUE(r) << r.error;
        const auto p = r.mesh->nearest_point({0, 1.5f, 0});
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->y, 1.0f, 0.15f);
    }
    NavInput in;
    // Only four vertices exist, so 7 is out of range. The mesh must be refused whole, leaving no
    // triangle behind in the input.
    const std::uint32_t bad[] = {0, 1, 7};
    EXPECT_FALSE(in.add_convex_mesh(quad, bad, {}, Quat::identity()));
    EXPECT_EQ(in.triangle_count(), 0u);
}

// ---- ramps join the levels they lead between -----------------------------------------

// Floor at y = 0 for z in [0, 20], ramp up to y = 3 over z in [20, 30], platform z in [30, 50].
using RampBuilder = std::function<void(NavInput&)>;

// The slope is listed facing down: triangle 0, 1, 4 has a normal with y = -100. The ramp is
// walkable only because add_convex_mesh turns the faces outward.
void ramp_as_wedge(NavInput& in) {
    const Vec3 wedge[] = {{-5, 0, 20}, {5, 0, 20}, {-5, 0, 30}, {5, 0, 30}, {-5, 3, 30}, {5, 3, 30}};
    const std::uint32_t faces[] = {0, 1, 4, 1, 5, 4,  // slope
                                   2, 3, 4, 3, 5, 4,  // back
                                   0, 1, 2, 1, 3, 2,  // bottom
                                   0, 2, 4, 1, 3, 5};
    in.add_convex_mesh(wedge, faces, {}, Quat::identity());
}

void ramp_as_tilted_box(NavInput& in) {
    const float run = 10, rise = 3, thickness = 0.4f;
    // atan2(3, 10) is about 16.7 degrees.
    const float tilt = std::atan2(rise, run) * kRad2Deg;
    const Quat r = Quat::angle_axis(-tilt, Vec3::right());  // local +Z climbs
    const Vec3 top_centre{0, rise / 2, 20 + run / 2};
    // The centre moves half a thickness along the box's own down axis, so that the top face, not
    // the middle of the slab, passes through top_centre. The slope is 10.44 long; the extra 0.3
    // pushes about 0.15 into each level, so no gap opens at the joins.
    in.add_box(top_centre - r * Vec3{0, thickness / 2, 0}, r, {10, thickness, std::hypot(run, rise) + 0.3f});
}

struct RampCase {
    const char* name;
    RampBuilder build;
};
void PrintTo(const RampCase& c, std::ostream* os) { *os << c.name; }

class RampBake : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampBake, ConnectsBottomAndTop) {
    NavInput in;
    add_floor(in, 10, 20, 0, 0);
    add_floor(in, 10, 20, 30, 3);
    GetParam().build(in);
    auto mesh = bake_or_fail(in);
    ASSERT_TRUE(mesh);

    // The query starts 1 m above the slope, whose height at z = 25 is half of 3.
    const auto mid = mesh->nearest_point({0, 2.5f, 25});
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->y, 1.5f, 0.25f) << "the ramp surface is on the mesh half way up";

    // Both directions are tried, since a link that worked only uphill or only downhill would pass
    // a single query.
    for (auto [from, to] : {std::pair{Vec3{0, 0, 5}, Vec3{0, 3, 45}}, std::pair{Vec3{0, 3, 45}, Vec3{0, 0, 5}}}) {
        const NavPath path = mesh->find_path(from, to);
        ASSERT_EQ(path.status, PathStatus::complete);
        EXPECT_NEAR(path.corners.back().y, to.y, 0.2f);
        EXPECT_NEAR(path.corners.back().z, to.z, 0.05f);
        // The walk is 15 + 10.44 + 15 = 40.44, against 40.11 for the straight line, well within
        // the tolerance.
        EXPECT_NEAR(path.length(), std::hypot(40.0f, 3.0f), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Bake, RampBake,
                         ::testing::Values(RampCase{"ConvexWedge", ramp_as_wedge},
                                           RampCase{"TiltedBox", ramp_as_tilted_box}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bake, StepTallerThanMaxClimbSplitsTheMesh) {
    NavInput in;
    add_floor(in, 10, 20, 0, 0);
    add_floor(in, 10, 20, 20, 0.6f);  // 0.6 > max_climb 0.4
    auto mesh = bake_or_fail(in);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->find_path({0, 0, 5}, {0, 0.6f, 35}).status, PathStatus::partial);

    // The same input is baked again with only the climb limit raised, so the 0.6 step alone
    // accounts for the different result.
    NavBuildSettings climber;
    climber.max_climb = 0.8f;
    auto climbing = bake_or_fail(in, climber);
    ASSERT_TRUE(climbing);
    EXPECT_EQ(climbing->find_path({0, 0, 5}, {0, 0.6f, 35}).status, PathStatus::complete);
}

// ---- queries on the wall course -----------------------------------------------------

class WallCourse : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = bake_or_fail(wall_course());
        // A fatal failure here makes gtest skip the test body, so the tests can use the mesh
        // without checking it again.
        ASSERT_TRUE(mesh);
    }
    std::unique_ptr<NavMesh> mesh;
};

TEST_F(WallCourse, NearestPointAndOnMeshLimits) {
    const auto p = mesh->nearest_point({2, 1.2f, 3});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 2, 1e-3f);
    EXPECT_NEAR(p->z, 3, 1e-3f);
    EXPECT_NEAR(p->y, 0, 0.15f);

    // The floor edge at x = 10 is eroded by the agent radius rounded up to whole 0.3 cells
    // (plus up to one more cell): the mesh ends between 9.1 and 9.4.
    struct Case {
        // The cases bracket the search reach. Vertically it lies between 1.9 and 2.2. Sideways, x
        // = 9.9 is 0.5 to 0.8 past the mesh edge and still counts, while x = 10.8 is at least 1.4
        // past it and does not.
        Vec3 p;
        bool on;
    } cases[] = {{{0, 1.9f, 5}, true},  {{0, 2.2f, 5}, false}, {{0, -1.9f, 5}, true},
                 {{9.9f, 0, 5}, true}, {{10.8f, 0, 5}, false}, {{0, 0, -0.7f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(mesh->is_on_mesh(c.p), c.on) << c.p.x << "," << c.p.y << "," << c.p.z;
    EXPECT_FALSE(mesh->nearest_point({0, 10, 5}));
}

TEST_F(WallCourse, PathGoesThroughTheGap) {
    const NavPath path = mesh->find_path({-5, 0, 5}, {-5, 0, 35});
    ASSERT_EQ(path.status, PathStatus::complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, 5, 1e-3f);
    EXPECT_NEAR(path.corners.back().z, 35, 1e-3f);
    bool through_gap = false;
    // Some corner must lie beside the wall's open end, which rules out a path that crosses the
    // wall itself.
    for (Vec3 c : path.corners) through_gap |= c.x > 6 && c.z > 18 && c.z < 22;
    EXPECT_TRUE(through_gap);
    // The bound is close. Turning near (6.5, 19) and (6.5, 21) gives two legs of hypot(11.5, 14) =
    // 18.1 plus 2, about 38.2, so a smaller agent radius could fail it.
    EXPECT_GT(path.length(), 30 + 2 * 4.0f);
    // A start with no mesh in reach is invalid, unlike an unreachable goal, which gives a partial
    // path.
    EXPECT_EQ(mesh->find_path({0, 30, 5}, {-5, 0, 35}).status, PathStatus::invalid);
}

TEST_F(WallCourse, RaycastStopsAtTheWall) {
    const NavRaycastHit blocked = mesh->raycast({-5, 0, 5}, {-5, 0, 35});
    EXPECT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.position.z, 20 - 0.5f - 0.5f, 0.3f);  // wall face minus the agent radius
    // The normal faces back towards the ray's start.
    EXPECT_LT(blocked.normal.z, -0.9f);

    // x = 8 is the middle of the gap, so the ray runs its full length and reports its own end
    // point with fraction 1.
    const NavRaycastHit clear = mesh->raycast({8, 0, 5}, {8, 0, 35});
    EXPECT_FALSE(clear.hit);
    EXPECT_FLOAT_EQ(clear.fraction, 1.0f);
    EXPECT_NEAR(clear.position.z, 35, 1e-3f);
}

TEST(Bake, UnreachableIslandGivesPartialPath) {
    NavInput in;
    add_floor(in, 10, 10, 0);
    add_floor(in, 10, 10, 20);  // 10 m of nothing in between
    auto mesh = bake_or_fail(in);
    ASSERT_TRUE(mesh);
    const NavPath path = mesh->find_path({0, 0, 5}, {0, 0, 25});
    EXPECT_EQ(path.status, PathStatus::partial);
    ASSERT_FALSE(path.corners.empty());
    // The island ends at z = 10 and erosion by the agent radius pulls the mesh edge in, so the
    // path stops short of the real edge.
    EXPECT_NEAR(path.corners.back().z, 9.4f, 0.3f) << "ends at the near island's edge";
}

}  // namespace
}  // namespace engine::nav::test
