// The renderer's only handedness flip: world points must land where a left-handed
// +Z-forward camera sees them.
#include <gtest/gtest.h>

#include "engine/render/camera_math.hpp"

namespace {
using namespace engine;
using namespace engine::render;

constexpr int kW = 800, kH = 600;

struct ProjectCase {
    const char* name;
    Quat rotation;
    Vec3 point;       // camera at the origin
    bool visible;
    int side_x;       // -1 left of centre, 0 centre, +1 right
    int side_y;       // -1 above centre, 0 centre, +1 below
};

// Readable case names in test output.
void PrintTo(const ProjectCase& c, std::ostream* os) { *os << c.name; }

class CameraProjectTest : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(CameraProjectTest, LandsOnTheExpectedSideOfTheScreen) {
    const ProjectCase& c = GetParam();
    Camera cam;
    cam.position = {0, 0, 0};
    cam.rotation = c.rotation;
    Vec2 px;
    ASSERT_EQ(world_to_screen(cam, kW, kH, c.point, px), c.visible);
    if (!c.visible) return;
    auto side = [](float v, float mid) { return v < mid - 1 ? -1 : v > mid + 1 ? 1 : 0; };
    EXPECT_EQ(side(px.x, kW / 2.0f), c.side_x) << px.x;
    EXPECT_EQ(side(px.y, kH / 2.0f), c.side_y) << px.y;
}

INSTANTIATE_TEST_SUITE_P(
    Points, CameraProjectTest,
    ::testing::Values(ProjectCase{"ahead", {}, {0, 0, 5}, true, 0, 0},
                      ProjectCase{"right", {}, {1, 0, 5}, true, 1, 0},
                      ProjectCase{"left", {}, {-1, 0, 5}, true, -1, 0},
                      ProjectCase{"up", {}, {0, 1, 5}, true, 0, -1},
                      ProjectCase{"behind", {}, {0, 0, -5}, false, 0, 0},
                      // Yaw +90 turns +Z into +X; the old forward now sits to the left.
                      ProjectCase{"yawed_ahead", Quat::euler(0, 90, 0), {5, 0, 0}, true, 0, 0},
                      ProjectCase{"yawed_right", Quat::euler(0, 90, 0), {5, 0, -1}, true, 1, 0},
                      // Pitch +30 looks down in this convention.
                      ProjectCase{"pitched_down", Quat::euler(30, 0, 0), {0, -2.8868f, 5}, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMath, FovEdgeMapsToScreenEdge) {
    Camera cam;
    cam.position = {0, 0, 0};
    cam.fov_y_deg = 90;
    Vec2 px;
    ASSERT_TRUE(world_to_screen(cam, kW, kH, {0, 10, 10}, px));  // 45 degrees up: top edge
    EXPECT_NEAR(px.y, 0.0f, 0.5f);
    EXPECT_NEAR(px.x, kW / 2.0f, 0.5f);
}

TEST(CameraMath, ZeroSizedScreenProjectsNothing) {
    Vec2 px;
    EXPECT_FALSE(world_to_screen(Camera{}, 0, 600, {0, 0, 5}, px));
}

}  // namespace
