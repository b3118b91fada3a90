// The stick-steered third-person camera: distance limits under the stick, the
// turn, the wall test on its occlusion layers, and finding a late player.
#include <gtest/gtest.h>

#include <cmath>

#include "cameras_fixture.hpp"
#include "engine/input/virtual_stick.hpp"
#include "game/cameras/cafollower2.hpp"

using namespace cameras;
using game::cafollower2;

namespace {

constexpr int kWallLayer = 12;

json runner(float yaw, bool active = true) {
    return {{"name", "Runner"}, {"tag", "Player"}, {"active", active}, {"rotation", {0, yaw, 0}}};
}

json camera(json fields) {
    json c = {{"type", "cafollower2"}, {"target", "Runner"}, {"CamOcclusion", 1 << kWallLayer}};
    c.update(fields);
    return {{"name", "Cam"},
            {"position", {0, 3, -6}},
            {"components", json::array({{{"type", "Camera"}}, c})}};
}

class CamerasCafollower2 : public CameraRigTest {
protected:
    cafollower2& cam() { return rig<cafollower2>("Cam"); }
    // The distance this frame's wanted position was built with: the offset direction is
    // (1, 1, 1) turned, so its length is the square root of 3.
    float used_distance() {
        engine::Vec3 base = position("Runner") + engine::Vec3(0, 2, 0) + engine::Vec3::up() * cam().DistanceUp;
        return engine::distance(cam().camPosition, base) / std::sqrt(3.0f);
    }
    void hold(engine::input::Key key) { input().feed_key(key, true); }
};

// Up pushes the camera away one unit per frame, down pulls it in; it never leaves the range.
struct DistanceCase {
    const char* name;
    float min, max, start;
    engine::input::Key key;
    std::vector<float> used;  // distance of the wanted position, frame by frame, from the press on
    friend void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }
};
class CamerasDistance : public CamerasCafollower2, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(CamerasDistance, MovesOneUnitPerFrameWithinTheLimits) {
    const DistanceCase& c = GetParam();
    load(json::array({runner(0), camera({{"minDistance", c.min}, {"maxDistance", c.max}, {"DistanceAway", c.start}})}));
    EXPECT_NEAR(used_distance(), c.start, 1e-4);
    hold(c.key);
    for (size_t i = 0; i < c.used.size(); ++i) {
        ASSERT_TRUE(frames(1));
        EXPECT_NEAR(used_distance(), c.used[i], 1e-4) << "frame " << i;
        EXPECT_GE(cam().DistanceAway, c.min);
        EXPECT_LE(cam().DistanceAway, c.max);
    }
}

using engine::input::Key;
INSTANTIATE_TEST_SUITE_P(
    Stick, CamerasDistance,
    ::testing::Values(DistanceCase{"defaults_up", 1, 2, 1, Key::Up, {1, 2, 2, 2}},
                      DistanceCase{"wide_up", 1, 4, 1, Key::Up, {1, 2, 3, 4, 4, 4}},
                      DistanceCase{"wide_down", 1, 4, 4, Key::Down, {4, 3, 2, 1, 1, 1}},
                      DistanceCase{"defaults_down", 1, 2, 2, Key::Down, {2, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamerasCafollower2, StartsFortyFiveDegreesOffTheHeadingAndTheStickTurnsItRound) {
    load(json::array({runner(30), camera(json::object())}));
    // 30 - 45 = -15, wrapped after the first frame.
    EXPECT_NEAR(cam().rotateAround, 345, 1e-3);
    hold(Key::Right);
    // 180 degrees a second at full stick; past 360 it drops back to 0 a frame late.
    const float expected[] = {348, 351, 354, 357, 360, 363, 3, 6};
    for (float e : expected) {
        ASSERT_TRUE(frames(1));
        EXPECT_NEAR(cam().rotateAround, e, 1e-3);
    }
}

// A wall across the line of sight, straight or turned, on the occlusion layers or not.
struct WallCase {
    const char* name;
    float yaw;
    int layer;
    bool blocks;
    friend void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }
};
class CamerasWall : public CamerasCafollower2, public ::testing::WithParamInterface<WallCase> {};

TEST_P(CamerasWall, KeepsItsHeightAndStandsHalfAUnitOffTheWall) {
    const WallCase& c = GetParam();
    const engine::Vec3 centre{0, 1, -2};
    json wall = {{"name", "Wall"},
                 {"layer", c.layer},
                 {"position", at(centre)},
                 {"rotation", {0, c.yaw, 0}},
                 {"scale", {10, 6, 0.2}},
                 {"components", json::array({{{"type", "BoxCollider"}}})}};
    load(json::array({runner(0), wall, camera({{"DistanceAway", 2.0}, {"minDistance", 2.0}, {"maxDistance", 2.0}})}));
    ASSERT_TRUE(run(3.0f));
    const engine::Vec3 wanted = cam().camPosition, mask = cam().camMask;
    EXPECT_LT(engine::distance(cam().transform().position(), wanted), 1e-3f) << "settled on the wanted position";

    if (!c.blocks) {
        EXPECT_EQ(wanted, mask);
        return;
    }
    ASSERT_LT(mask.z, -2.5f) << "the unblocked position must lie beyond the wall";
    EXPECT_EQ(wanted.y, mask.y) << "a wall hit keeps the height";
    engine::Vec3 normal = engine::Quat::euler(0, c.yaw, 0) * engine::Vec3::forward();  // the face toward the runner
    engine::Vec3 face = centre + normal * 0.1f;
    EXPECT_NEAR(engine::dot(wanted - face, normal), 0.5f, 1e-3f);
    // Pulled in along the line of sight: the hit point lies on it, seen from above.
    engine::Vec3 look = position("Runner") + engine::Vec3(0, 2, 0);
    engine::Vec3 hit = wanted - normal * 0.5f;
    float side = (hit.x - look.x) * (mask.z - look.z) - (hit.z - look.z) * (mask.x - look.x);
    EXPECT_NEAR(side, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Occlusion, CamerasWall,
                         ::testing::Values(WallCase{"straight", 0, kWallLayer, true},
                                           WallCase{"turned", 30, kWallLayer, true},
                                           WallCase{"other_layer", 0, kWallLayer + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a level the player appears after the scene starts: the camera waits and then takes him.
TEST_F(CamerasCafollower2, WithoutATargetItWaitsForThePlayer) {
    json cam_object = camera(json::object());
    cam_object["components"][1].erase("target");
    load(json::array({runner(90, false), cam_object}));
    ASSERT_TRUE(frames(10));
    EXPECT_EQ(position("Cam"), engine::Vec3(0, 3, -6));

    engine::GameObject* player = nullptr;
    for (auto& o : world().objects())
        if (o->name() == "Runner") player = o.get();
    ASSERT_NE(player, nullptr);
    player->set_active(true);
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(cam().target.get(), player);
    EXPECT_NEAR(cam().rotateAround, 45, 1e-3);
    EXPECT_NE(position("Cam"), engine::Vec3(0, 3, -6));
}

}  // namespace
