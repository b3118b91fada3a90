// The results camera's late glide, the recording camera's staging and its
// track beside the player, and the swipe camera of the cup scene.
#include <gtest/gtest.h>

#include <cmath>

#include "cameras_fixture.hpp"
#include "engine/render/components.hpp"
#include "game/cameras/CameraTargetOrientationScript.hpp"
#include "game/cameras/cameravideo.hpp"
#include "game/cameras/finishcamera.hpp"

using namespace cameras;

namespace {

// Expected motion is worked out from this step, so it has to match the frame length the rig uses.
constexpr float kDt = 1.0f / 60.0f;

// --- finishcamera ---

class CamerasFinish : public CameraRigTest {
protected:
    void SetUp() override {
        CameraRigTest::SetUp();
        load(json::array({point("Overview", {0, 20, -30}),
                          {{"name", "Cam"},
                           {"position", {0, 5, -10}},
                           {"components", json::array({{{"type", "Camera"}},
                                                       {{"type", "finishcamera"},
                                                        {"lastpos", "Overview"},
                                                        {"lerfloat", 2.0}}})}}}));
    }
};

TEST_F(CamerasFinish, HoldsStillForTwoAndAHalfSecondsThenGlides) {
    const engine::Vec3 start{0, 5, -10}, goal{0, 20, -30};
    // Loops on game time, not on a frame count, so the assertion also covers the frame whose step
    // carries the clock to 2.5 or past it.
    while (world().time().time < 2.5) {
        ASSERT_TRUE(frames(1));
        ASSERT_EQ(position("Cam"), start) << "moved at " << world().time().time;
    }
    ASSERT_TRUE(frames(3));
    engine::Vec3 p0 = position("Cam");
    EXPECT_NE(p0, start);
    ASSERT_TRUE(frames(1));
    // With lerfloat 2.0 one frame closes 2 * kDt = 1/30 of the gap that is left, not of the whole
    // path, so the camera slows as it nears the goal.
    EXPECT_LT(engine::distance(position("Cam"), p0 + (goal - p0) * (2 * kDt)), 1e-4f);
    // Straight toward the spot, and there in the end.
    engine::Vec3 along = (goal - start).normalized();
    EXPECT_NEAR(engine::dot((position("Cam") - start).normalized(), along), 1, 1e-5);
    // The start is sqrt(15 * 15 + 20 * 20) = 25 units from the goal and each frame leaves 29/30 of
    // the gap. After the 300 frames of 5 seconds less than 25 * 0.0000383 = 0.00096 remains, just
    // inside the 0.001 allowed, so a noticeably shorter run would fail here.
    ASSERT_TRUE(run(5.0f));
    EXPECT_LT(engine::distance(position("Cam"), goal), 1e-3f);
}

// --- cameravideo ---

class CamerasVideo : public CameraRigTest {
protected:
    // Sun is both lighttransform and mainlight, so one object shows the change of direction and of
    // brightness. Video carries a Camera of its own from the start, but must not count as the main
    // one before the takeover.
    void SetUp() override {
        CameraRigTest::SetUp();
        load(json::array(
            {{{"name", "Player"}, {"tag", "Player"}, {"position", {3, 0, 10}}},
             point("Mark", {0, 0.5f, 2}),
             {{"name", "Sun"}, {"rotation", {50, -30, 0}}, {"components", json::array({{{"type", "Light"}}})}},
             {{"name", "Camera Holder"},
              {"children", {{{"name", "Main Camera"}, {"tag", "MainCamera"},
                             {"components", json::array({{{"type", "Camera"}}})}}}}},
             {{"name", "Video"},
              {"position", {2, 3, -4}},
              {"components", json::array({{{"type", "Camera"}, {"depth", -1}},
                                          {{"type", "cameravideo"},
                                           {"lighttransform", "Sun"},
                                           {"mainlight", "Sun"},
                                           {"settransform", "Mark"},
                                           {"maincamera", "Camera Holder/Main Camera"},
                                           {"lerpfloat", 3.0}}})}}}));
    }
    // Returns null when there is no main camera, so the tests compare pointers and never follow a
    // missing one.
    engine::GameObject* main_camera_object() {
        engine::Camera* c = engine::Camera::main(world());
        return c ? &c->game_object() : nullptr;
    }
};

TEST_F(CamerasVideo, StagesThePlayerAndTheLightAfterOneSecond) {
    ASSERT_TRUE(run(0.9f));
    EXPECT_EQ(position("Player"), engine::Vec3(3, 0, 10));
    EXPECT_EQ(position("Video"), engine::Vec3(2, 3, -4)) << "nothing to track yet";
    // The reference is read again after the second run, so the staging has to change this light in
    // place.
    engine::Light& sun = rig<engine::Light>("Sun");
    EXPECT_EQ(sun.intensity, 1.0f);

    ASSERT_TRUE(run(0.2f));
    EXPECT_EQ(position("Player"), engine::Vec3(0, 0.5f, 2));
    EXPECT_LT(engine::distance(sun.transform().forward(), engine::Vec3::down()), 1e-5f) << "overhead light";
    EXPECT_EQ(sun.intensity, 0.5f);
    EXPECT_EQ(main_camera_object(), world().find("Camera Holder/Main Camera"));
}

TEST_F(CamerasVideo, TakesOverTheViewAtFourSecondsAndRunsAlongTheSideLine) {
    ASSERT_TRUE(run(3.9f));
    EXPECT_NE(main_camera_object(), &object("Video"));
    ASSERT_TRUE(run(0.2f));
    EXPECT_EQ(world().find("Camera Holder/Main Camera"), nullptr) << "the game camera is switched off";
    EXPECT_EQ(main_camera_object(), &object("Video"));

    // The player runs up the course at 6 units a second; the camera keeps beside him.
    engine::Transform& player = object("Player").transform();
    for (int i = 0; i < 240; ++i) {
        // In z this is 0.1 units a frame. The sine terms add up to a sway in x from 0 to about 0.4
        // / 0.1 * 2 = 8, so a camera that copied the player's x would leave the side line.
        player.set_position(player.position() + engine::Vec3(0.4f * std::sin(i * 0.1f), 0, 6 * kDt));
        ASSERT_TRUE(frames(1));
        engine::Vec3 cam = position("Video");
        EXPECT_NEAR(cam.x, -7, 1e-3f) << "frame " << i;
        EXPECT_NEAR(cam.y, 0, 1e-3f) << "frame " << i;
        // One-sided: it limits how far the camera may trail the runner, not how far it may be
        // ahead.
        EXPECT_LT(player.position().z - cam.z, 2.5f) << "frame " << i;
    }
}

// --- CameraTargetOrientationScript ---

class CamerasSwipe : public CameraRigTest {
protected:
    // The winner stands at the origin, so the camera's position is also its offset from him:
    // heading 180 and distance sqrt(9 + 64) = sqrt(73), the values the tests start from.
    void SetUp() override {
        CameraRigTest::SetUp();
        load(json::array({point("Winner", {0, 0, 0}),
                          {{"name", "Cam"},
                           {"position", {0, 3, -8}},
                           {"components", json::array({{{"type", "Camera"}},
                                                       {{"type", "CameraTargetOrientationScript"},
                                                        {"target", "Winner"}}})}}}));
    }
    game::CameraTargetOrientationScript& cam() { return rig<game::CameraTargetOrientationScript>("Cam"); }
    // Heading of a point around the winner, in degrees (a swipe to the right raises it).
    static float heading(engine::Vec3 v) { return std::atan2(v.x, v.z) * engine::kRad2Deg; }
    float camera_heading() { return heading(position("Cam")); }
    // Reads the offset the script stores, not where the camera is. The camera may still be on its
    // way there, so the swipe test bounds its steps but checks the offset's total turn closely.
    float offset_heading() { return heading(cam()._cameraOffset); }

    // Fingers away from the stick zone (lower left) and the jump button (lower right).
    engine::Vec2 finger_at(int id) { return {700.0f + 100 * id, 120.0f}; }
    void down(int id) { input().feed_pointer(id, finger_at(id), engine::PointerPhase::Down); }
    void up(int id) { input().feed_pointer(id, finger_at(id), engine::PointerPhase::Up); }
    // Moves a finger sideways by `dx` pixels since its last place.
    void drag(int id, float dx) {
        // Pointer events carry absolute positions, so moves are summed per finger: drag(1, 40)
        // twice sends x = 840, then 880.
        moved_[id] += dx;
        input().feed_pointer(id, finger_at(id) + engine::Vec2(moved_[id], 0), engine::PointerPhase::Move);
    }
    // Indexed by finger id, so ids must stay within 0 to 3.
    float moved_[4] = {};
};

// Swipes of any speed turn the camera no more than rotationSpeedTouch degrees a frame.
struct SwipeCase {
    const char* name;
    float pixels_per_frame;
    float degrees_per_frame;
    // googletest calls this to print a case by name instead of dumping the bytes of the struct.
    friend void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }
};
class CamerasSwipeSpeed : public CamerasSwipe, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(CamerasSwipeSpeed, OneFingerTurnsAtMostRotationSpeedTouchDegreesAFrame) {
    const SwipeCase& c = GetParam();
    EXPECT_NEAR(offset_heading(), 180, 1e-3);
    down(1);
    ASSERT_TRUE(frames(1));
    float last = camera_heading();
    for (int i = 0; i < 12; ++i) {
        drag(1, c.pixels_per_frame);
        ASSERT_TRUE(frames(1));
        // Headings jump from 180 to -180. delta_angle takes the short way, so 180 to -175 counts
        // as 5, not -355.
        float step = engine::delta_angle(last, camera_heading());
        EXPECT_LE(std::fabs(step), std::fabs(c.degrees_per_frame) + 1e-3f) << "frame " << i;
        EXPECT_GE(step * c.degrees_per_frame, 0) << "turns the way of the swipe, frame " << i;
        last = camera_heading();
    }
    // Twelve frames give 60 degrees at 5 a frame and 24 at 2, both well under the 180 where
    // delta_angle would change sign.
    EXPECT_NEAR(engine::delta_angle(180, offset_heading()), 12 * c.degrees_per_frame, 1e-2);
    // Keeps its distance while circling (the arc between two of its spots rises a little
    // above their height), and faces the winner.
    EXPECT_NEAR(engine::distance(position("Cam"), engine::Vec3(0, 0, 0)), std::sqrt(73.0f), 1e-3);
    EXPECT_NEAR(position("Cam").y, 3, 0.05);
    EXPECT_GT(engine::dot(cam().transform().forward(), (-position("Cam")).normalized()), 0.9999f);
}

// The slow case shows the scale, 0.4 pixels for 2 degrees. At that rate 40 pixels would turn 200
// degrees, so the fast cases show the cap of 5 in both directions. The lambda's strings become
// part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Speeds, CamerasSwipeSpeed,
                         ::testing::Values(SwipeCase{"fast_right", 40, 5}, SwipeCase{"fast_left", -40, -5},
                                           SwipeCase{"slow_right", 0.4f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamerasSwipe, TwoFingersLeaveItAlone) {
    down(1);
    down(2);
    ASSERT_TRUE(frames(1));
    engine::Vec3 before = position("Cam");
    for (int i = 0; i < 10; ++i) {
        drag(1, 40);
        drag(2, 40);
        ASSERT_TRUE(frames(1));
    }
    EXPECT_EQ(position("Cam"), before);
    EXPECT_NEAR(offset_heading(), 180, 1e-3);

    // Lifting one finger hands the swipe back to the other.
    up(2);
    ASSERT_TRUE(frames(2));
    drag(1, 40);
    ASSERT_TRUE(frames(1));
    // The 400 pixels finger 1 covered while both were down are not made up later. Just its last
    // move counts, capped at 5 degrees.
    EXPECT_NEAR(engine::delta_angle(180, offset_heading()), 5, 1e-3);
}

}  // namespace
