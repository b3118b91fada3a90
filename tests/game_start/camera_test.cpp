// The race camera: the intro flight, the hand-over (on time and late), and the
// follow's turn and move speeds.
#include <gmock/gmock.h>

#include "engine/core/world.hpp"
#include "game/cameras/CameraManager.hpp"
#include "race_fixture.hpp"
#include "scratch_scenes.hpp"

using namespace game_start;
using game::CameraManager;

namespace {

// Builds the camera holder with its pivot child. The names matter: camdragtransform finds the
// pivot by path, and the two view paths resolve only if the scene also contains the object made by
// views().
json rig(json manager_fields, engine::Vec3 at = {0, 0, 0}) {
    json fields = {{"type", "CameraManager"},   {"camsecondpos", "Views/second"}, {"camthirdpos", "Views/third"},
                   {"lerpdivorced", 5.0},       {"cameralerpup_float", 1.0},      {"maxfloat", 2.0},
                   {"camdragtransform", "Camera Holder/pivot"}};
    // Overwrites defaults with the same key and adds the rest, so a test lists only the fields it
    // cares about.
    fields.update(manager_fields);
    return {{"name", "Camera Holder"},
            {"position", {at.x, at.y, at.z}},
            {"components", json::array({fields})},
            {"children", json::array({{{"name", "pivot"}}})}};
}

// The names form the paths "Views/second" and "Views/third" that rig() refers to; rename them in
// both places.
json views(engine::Vec3 second, engine::Vec3 third) {
    return {{"name", "Views"},
            {"children", json::array({{{"name", "second"}, {"position", {second.x, second.y, second.z}}},
                                      {{"name", "third"}, {"position", {third.x, third.y, third.z}}}})}};
}

class CameraTest : public RaceTest {
protected:
    CameraManager* camera() { return world().find_object_of_type<CameraManager>(); }
};

// The flight goes from the origin toward (200, 60, 100). If all axes share one factor, the x gap
// stays twice the z gap, so about 10 units of x remain when z comes within 5. A check on the full
// distance would not end the flight there.
TEST_F(CameraTest, IntroEndsOnTheZDistanceAloneAndJumpsBehindTheStart) {
    boot();
    load_scratch({{"name", "intro"},
                  {"objects", json::array({views({200, 60, 100}, {0, 10, -30}), rig(json::object())})}},
                 1);
    ASSERT_TRUE(frames(1));
    CameraManager* cam = camera();
    ASSERT_NE(cam, nullptr);
    // The flight starts at rest: the factor grows from 0.
    EXPECT_EQ(cam->transform().position(), engine::Vec3(0, 0, 0));

    engine::Vec3 last{};
    // The limit is 1800 frames, 30 seconds at 60 fps, so a flight that never arrives fails the
    // assertion below instead of hanging the test.
    int guard = 0;
    while (cam->inobserver && guard++ < 60 * 30) {
        // Read before the frame runs. When the loop ends, last is the position the deciding frame
        // started from, not the third view the camera has jumped to.
        last = cam->transform().position();
        ASSERT_TRUE(frames(1));
    }
    ASSERT_FALSE(cam->inobserver) << "the flight never arrived";
    EXPECT_LE(std::fabs(100 - last.z), 5.0f + 1e-3f);
    EXPECT_GT(std::fabs(200 - last.x), 5.0f) << "x still differs when the z distance is reached";
    EXPECT_EQ(cam->transform().position(), engine::Vec3(0, 10, -30));
    EXPECT_EQ(logs("inobserver == false"), 1u);
}

// One follow frame: within 1 of its limit rotspeed snaps onto it, farther away it interpolates.
struct TurnSpeedCase {
    // Chooses the limit: rotmax (6 here) when true, rotmin (2 here) when false.
    bool inrot;
    float rotspeed;
    float expected;
};
class TurnSpeed : public CameraTest, public ::testing::WithParamInterface<TurnSpeedCase> {};

TEST_P(TurnSpeed, MovesTowardItsLimitAndSnapsWithinOne) {
    const TurnSpeedCase& tc = GetParam();
    boot();
    load_scratch({{"name", "follow"},
                  {"objects", json::array({views({0, 0, 0}, {0, 0, 0}),
                                           {{"name", "Runner"}, {"position", {0, 0, 10}}},
                                           {{"name", "FollowPoint"}, {"position", {0, 4, 4}}},
                                           rig({{"inobserver", false}, {"rotmin", 2.0}, {"rotmax", 6.0},
                                                {"rotmultiplier", 1.0}, {"movespeed", 3.0}, {"movemax", 8.0}})})}},
                 1);
    // The objects get their first frame before the state is set by hand, so the next frame is a
    // single follow step from a known rotspeed.
    ASSERT_TRUE(frames(1));
    CameraManager* cam = camera();
    cam->target = world().find("Runner");
    cam->cameraTarget = world().find("FollowPoint");
    cam->camerafollow = true;
    cam->inrot = tc.inrot;
    cam->rotspeed = tc.rotspeed;
    ASSERT_TRUE(frames(1));
    EXPECT_NEAR(cam->rotspeed, tc.expected, 1e-4);
}

// Has to match the default frame rate of boot(), since the interpolated cases depend on the frame
// length.
constexpr float kDt = 1.0f / 60.0f;
// Falling from 3.5 the gap to 2 is 1.5, more than 1, so one frame gives 3.5 - 1.5 * 5 / 60 =
// 3.375. Rising from 2 toward 6 gives 2 + 4 / 60, about 2.067. The index in the name keeps cases
// with the same direction apart.
INSTANTIATE_TEST_SUITE_P(
    Limits, TurnSpeed,
    ::testing::Values(TurnSpeedCase{false, 2.9f, 2.0f},                               // within 1 of rotmin
                      TurnSpeedCase{false, 3.5f, 3.5f + (2.0f - 3.5f) * 5 * kDt},      // falls 5x as fast
                      TurnSpeedCase{false, 1.0f, 2.0f},                                // below rotmin snaps up
                      TurnSpeedCase{true, 5.2f, 6.0f},                                 // within 1 of rotmax
                      TurnSpeedCase{true, 2.0f, 2.0f + (6.0f - 2.0f) * kDt}),          // after a knock-down
    [](const auto& info) { return std::string(info.param.inrot ? "rising" : "falling") + std::to_string(info.index); });

// From the follow point the runner is 6 units ahead and 4 below, at the same x. The yaw is
// therefore 0, but a direct look would pitch down by about 34 degrees, so a pitch near 0 shows
// that it was levelled.
TEST_F(CameraTest, WithZeroOffsetTheRigSettlesOnTheFollowPoint) {
    boot();
    load_scratch({{"name", "follow"},
                  {"objects", json::array({views({0, 0, 0}, {0, 0, 0}),
                                           {{"name", "Runner"}, {"position", {3, 0, 30}}},
                                           {{"name", "FollowPoint"}, {"position", {3, 4, 24}}},
                                           rig({{"inobserver", false}, {"movespeed", 3.0}, {"movemax", 8.0},
                                                {"rotmin", 2.0}, {"rotmax", 6.0}, {"inrot", true}},
                                               {-20, 12, -40})})}},
                 1);
    ASSERT_TRUE(frames(1));
    CameraManager* cam = camera();
    cam->target = world().find("Runner");
    cam->cameraTarget = world().find("FollowPoint");
    cam->camerafollow = true;
    ASSERT_TRUE(run(4.0f));
    EXPECT_LT(engine::distance(cam->transform().position(), engine::Vec3(3, 4, 24)), 0.01f);
    // Looking at the runner with the pitch levelled (inrot).
    engine::Vec3 e = cam->transform().euler_angles();
    // delta_angle wraps around, so an angle of 359.9 counts as 0.1 away from 0 and not as almost a
    // full turn.
    EXPECT_NEAR(engine::delta_angle(e.x, 0), 0, 0.5f);
    EXPECT_NEAR(engine::delta_angle(e.y, 0), 0, 0.5f);
}

// A flight that ends before the player's follow point is known: following starts late,
// with the distance of that moment, and the round control is told to start twice.
TEST_F(CameraTest, EarlyArrivalHandsOverLateAndStartsTheRoundTwice) {
    boot();
    json scene = round_scene(31, 1, {{"camerascript", "Camera Holder"}});
    // The second view shares z = 0 with the rig, so the z distance is met from the start, before a
    // player has been spawned.
    scene["objects"].push_back(views({0, 10, 0}, {0, 10, -20}));
    // The link runs both ways: the round control names the camera in camerascript, and the camera
    // names the round control here so that it can report its arrival.
    scene["objects"].push_back(rig({{"mainmanagerscript", "Main Manager"}}));
    load_scratch(scene, 1);
    // Long enough for the arrival but short of the moment the follow point becomes known; the next
    // 1.5 seconds cross that moment.
    ASSERT_TRUE(run(0.7f)) << world().error();
    CameraManager* cam = camera();
    ASSERT_FALSE(cam->inobserver) << "arrived at once: the goal shares its z";
    EXPECT_FALSE(cam->cameraTarget) << "the follow point is not known yet";
    EXPECT_EQ(cam->transform().position(), engine::Vec3(0, 10, -20)) << "nothing to follow yet: it waits";

    ASSERT_TRUE(run(1.5f)) << world().error();
    ASSERT_TRUE(cam->cameraTarget);
    EXPECT_TRUE(cam->camerafollow);
    EXPECT_GT(cam->offset.length(), 1.0f) << "the offset is the distance at the late hand-over";

    ASSERT_TRUE(run(3.0f)) << world().error();
    // Each start of the round shows up in the trace as "gamemusic" set to true, so counting those
    // events counts the starts.
    int starts = 0;
    for (auto& a : events("anim"))
        if (a["param"] == "gamemusic" && a["value"] == true) ++starts;
    EXPECT_EQ(starts, 2);
}

}  // namespace
