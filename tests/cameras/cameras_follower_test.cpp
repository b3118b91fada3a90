// The older race rig: its intro flight ends on the signed z distance, it hands
// over to the round control like the race camera, learns the player's follow
// point only in level 9 and glides toward its point only in level 7.
#include <gtest/gtest.h>

#include "cameras_fixture.hpp"
#include "game/cameras/camerafollower.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/player/CharacterControls.hpp"

using namespace cameras;
using game::camerafollower;

namespace {

constexpr engine::Vec3 kSecond{0, 20, 0}, kThird{4, 8, -20}, kGoal{0, 30, 60};
constexpr float kDt = 1.0f / 60.0f;

// The rig starts at `start` and flies toward z = 0; arrival within 5 units.
json follower_scene(int levelint, engine::Vec3 start) {
    json objects = round_objects();
    objects.push_back({{"name", "Views"},
                       {"children", {point("second", kSecond), point("third", kThird), point("goal", kGoal)}}});
    objects.push_back({{"name", "Follower Rig"},
                       {"position", at(start)},
                       {"rotation", {12, 0, 0}},
                       {"components", json::array({{{"type", "camerafollower"},
                                                    {"levelint", levelint},
                                                    {"mainmanagerscript", "Main Manager"},
                                                    {"camsecondpos", "Views/second"},
                                                    {"camthirdpos", "Views/third"},
                                                    {"lerpdivorced", 5.0},
                                                    {"cameralerpup_float", 2.0},
                                                    {"maxfloat", 3.0},
                                                    {"followSpeed", 1.5},
                                                    {"target", "Views/goal"}}})}});
    return objects;
}

class CamerasFollower : public CameraRigTest {
protected:
    camerafollower& follower() { return rig<camerafollower>("Follower Rig"); }
    // Each start of the round switches the race music on.
    std::vector<double> round_starts() const {
        std::vector<double> t;
        for (auto& l : lines)
            if (l["ev"] == "anim" && l["param"] == "gamemusic" && l["value"] == true) t.push_back(l["t"]);
        return t;
    }
    double hand_over_time() const {
        for (auto& l : lines)
            if (l["ev"] == "log" && l["text"] == "inobserver == false") return l["t"];
        return -1;
    }
};

// Behind the goal the flight takes about 1.4 s, so the follow point (known 1 s in, level 9
// only) is there at the hand-over. Past the goal it ends at once, before anything is known.
struct HandOverCase {
    const char* name;
    int levelint;
    engine::Vec3 start;
    size_t round_starts;
    bool learns_target;
    friend void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }
};
class CamerasHandOver : public CamerasFollower, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(CamerasHandOver, FliesHandsOverAndNeverFollowsOutsideLevelSeven) {
    const HandOverCase& c = GetParam();
    load(follower_scene(c.levelint, c.start));
    ASSERT_TRUE(run(5.0f)) << world().error();
    camerafollower& cam = follower();

    EXPECT_FALSE(cam.inobserver);
    EXPECT_TRUE(cam.camerafollow);
    // Never moved after the jump to the hand-over viewpoint, though a glide target is set.
    EXPECT_EQ(cam.transform().position(), kThird);
    EXPECT_NEAR(cam.transform().euler_angles().x, 12, 1e-3);

    auto* manager = world().find_object_of_type<game::mainmanager>();
    ASSERT_TRUE(manager && manager->playerscript) << "the round control spawned no player";
    if (c.learns_target) {
        EXPECT_EQ(cam.cameraTarget.get(), manager->playerscript->followtransform.get());
    } else {
        EXPECT_FALSE(cam.cameraTarget);
        EXPECT_TRUE(cam.routine_running("checktransform")) << "the late hand-over keeps waiting";
    }

    // The hand-over starts the round 1 s later (its countdown then waits 0.5 s).
    std::vector<double> starts = round_starts();
    ASSERT_EQ(starts.size(), c.round_starts);
    ASSERT_GE(hand_over_time(), 0);
    EXPECT_NEAR(starts[0] - hand_over_time(), kDt + 1.0 + 0.5, 2.5 * kDt);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CamerasHandOver,
    ::testing::Values(HandOverCase{"level1", 1, {0, 10, -40}, 1, false},
                      HandOverCase{"level9", 9, {0, 10, -40}, 1, true},
                      // Early arrival in level 9: the late hand-over starts the round a second time.
                      HandOverCase{"level9_early", 9, {0, 10, 40}, 2, true},
                      HandOverCase{"level3_early", 3, {0, 10, 40}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamerasFollower, ARigPastTheGoalArrivesInTheFirstStep) {
    load(follower_scene(1, {0, 10, 40}));
    ASSERT_TRUE(frames(1));  // the first frame is shorter than a physics step
    camerafollower& cam = follower();
    EXPECT_FALSE(cam.inobserver);
    EXPECT_EQ(cam.transform().position(), kThird);
    EXPECT_EQ(logs("inobserver == true"), 0u);
    EXPECT_EQ(logs("inobserver == false"), 1u);
}

TEST_F(CamerasFollower, LevelSevenGlidesTowardItsPointWithoutTurning) {
    load(follower_scene(7, {0, 10, -40}));
    camerafollower& cam = follower();
    int guard = 0;
    while (!cam.camerafollow && guard++ < 600) ASSERT_TRUE(frames(1));
    ASSERT_TRUE(cam.camerafollow);
    engine::Quat facing = cam.transform().rotation();

    engine::Vec3 before = cam.transform().position();
    ASSERT_TRUE(frames(1));
    engine::Vec3 expected = before + (kGoal - before) * (1.5f * kDt);
    EXPECT_LT(engine::distance(cam.transform().position(), expected), 1e-3f);

    ASSERT_TRUE(run(6.0f)) << world().error();
    EXPECT_LT(engine::distance(cam.transform().position(), kGoal), 0.01f);
    EXPECT_LT(engine::angle(cam.transform().rotation(), facing), 1e-3f);
    // The offset of the hand-over is written but not followed.
    EXPECT_EQ(cam.offset, engine::Vec3::zero());
}

}  // namespace
