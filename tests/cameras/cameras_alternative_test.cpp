// Playing a level through another rig (`--camera NAME`): the scene's own tuned
// rig is switched on, or a default cafollower2 is built; the race rig keeps
// steering the player and, for camerafollower, leaves the hand-over to it.
#include <gtest/gtest.h>

#include "cameras_fixture.hpp"
#include "engine/render/components.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/cameras/alternative_camera.hpp"
#include "game/cameras/cafollower2.hpp"
#include "game/cameras/camerafollower.hpp"
#include "game/cameras/cameravideo.hpp"
#include "game/core/tags.hpp"
#include "game/player/CharacterControls.hpp"

using namespace cameras;

namespace {

// The CameraManager sits on the parent and the Camera on a child, so the flight and the picture
// can be switched off separately. The tests read these as race().enabled() and race_view_on().
json race_rig() {
    return {{"name", "Camera Holder"},
            {"position", {0, 10, -40}},
            {"components", json::array({{{"type", "CameraManager"},
                                         {"mainmanagerscript", "Main Manager"},
                                         {"camdragtransform", "Camera Holder/pivot"},
                                         {"camsecondpos", "Views/second"},
                                         {"camthirdpos", "Views/third"},
                                         {"lerpdivorced", 5.0},
                                         {"cameralerpup_float", 2.0},
                                         {"maxfloat", 3.0}}})},
            {"children", {{{"name", "pivot"}},
                          {{"name", "Main Camera"}, {"tag", "MainCamera"},
                           {"components", json::array({{{"type", "Camera"}}})}}}}};
}

// Each kept rig starts inactive, so it does nothing until the chosen one is switched on. The
// camerafollower entry repeats the race rig's position, view points and lerp values, so its intro
// flies the same course.
json alternatives(bool with_video) {
    json kept = json::array(
        {{{"name", "cafollower2"}, {"active", false},
          {"components", json::array({{{"type", "Camera"}}, {{"type", "cafollower2"}, {"DistanceAway", 2.0}}})}},
         {{"name", "camerafollower"}, {"active", false}, {"position", {0, 10, -40}},
          {"components", json::array({{{"type", "Camera"}},
                                      {{"type", "camerafollower"},
                                       {"levelint", 1},
                                       {"mainmanagerscript", "Main Manager"},
                                       {"camsecondpos", "Views/second"},
                                       {"camthirdpos", "Views/third"},
                                       {"lerpdivorced", 5.0},
                                       {"cameralerpup_float", 2.0},
                                       {"maxfloat", 3.0}}})}}});
    // The video rig is optional so that a test can ask for a rig the scene lacks. It names the
    // race camera by path and therefore needs race_rig() in the same scene.
    if (with_video)
        kept.push_back({{"name", "cameravideo"}, {"active", false},
                        {"components", json::array({{{"type", "Camera"}, {"depth", -1}},
                                                    {{"type", "cameravideo"},
                                                     {"settransform", "Views/third"},
                                                     {"maincamera", "Camera Holder/Main Camera"}}})}});
    return {{"name", "Alternative Cameras"}, {"children", kept}};
}

// Both flying rigs find "Main Manager" and the two view points by path, so the round objects and
// "Views" must be in the scene along with them.
json level(bool with_video = true) {
    json objects = round_objects();
    objects.push_back({{"name", "Views"}, {"children", {point("second", {0, 20, 0}), point("third", {4, 8, -20})}}});
    objects.push_back(race_rig());
    objects.push_back(alternatives(with_video));
    return objects;
}

class CamerasAlternative : public CameraRigTest {
protected:
    // Call this before the scene is loaded: load() already runs the first frame, and the tests
    // expect the swap to be done by then.
    void choose(const std::string& rig) { world().add_service(game::make_alternative_camera_service(rig)); }
    game::CameraManager& race() { return rig<game::CameraManager>("Camera Holder"); }
    // This reads the component's own enabled flag. The lookup throws if the path finds no object,
    // so the camera's object has to stay active.
    bool race_view_on() { return rig<engine::Camera>("Camera Holder/Main Camera").enabled(); }
    // Gives null when no camera is main, so a comparison with the expected object fails instead of
    // crashing.
    engine::GameObject* view() {
        engine::Camera* c = engine::Camera::main(world());
        return c ? &c->game_object() : nullptr;
    }
    // Counts how often the round control switched the race music on, taken from the trace; a
    // second hand-over would show up as 2.
    size_t round_starts() const {
        size_t n = 0;
        for (auto& l : lines)
            if (l["ev"] == "anim" && l["param"] == "gamemusic" && l["value"] == true) ++n;
        return n;
    }
};

TEST(CamerasAlternativeNames, AreTheRigsThatCanTakeOverALevel) {
    for (const char* name : {"cafollower2", "camerafollower", "cameravideo"})
        EXPECT_TRUE(game::is_alternative_camera(name)) << name;
    // The race rig itself, other camera names and the empty string must all be refused.
    for (const char* name : {"CameraManager", "orbit", "finishcamera", ""})
        EXPECT_FALSE(game::is_alternative_camera(name)) << name;
}

// Which rig comes on and what of the race rig goes off, per choice.
struct SwapCase {
    const char* rig;
    bool race_view;     // the race camera still shows (cameravideo switches it off itself, later)
    bool race_flight;   // the race rig still flies its intro and hands over
    friend void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.rig; }
};
class CamerasSwap : public CamerasAlternative, public ::testing::WithParamInterface<SwapCase> {};

// The state right after loading is checked first, then the state after the intro, since
// cameravideo takes the picture over later than the other two.
TEST_P(CamerasSwap, SwitchesOnTheScenesRigAndOnlyWhatItReplacesOff) {
    const SwapCase& c = GetParam();
    choose(c.rig);
    load(level());
    engine::GameObject& chosen = object(std::string("Alternative Cameras/") + c.rig);
    EXPECT_TRUE(chosen.active_in_hierarchy());
    for (const char* other : {"cafollower2", "camerafollower", "cameravideo"}) {
        if (std::string(other) != c.rig) {
            // Lookup by path does not return an inactive object, so null here means the rig was
            // not switched on.
            EXPECT_EQ(world().find(std::string("Alternative Cameras/") + other), nullptr) << other;
        }
    }
    EXPECT_EQ(race_view_on(), c.race_view);
    EXPECT_EQ(race().enabled(), c.race_flight);
    // Each alternative has its Camera on its own root object, so the main view is either that
    // object or the race rig's child camera.
    EXPECT_EQ(view(), c.race_view ? world().find("Camera Holder/Main Camera") : &chosen);

    // Exactly one hand-over starts the round, whoever flies the intro.
    ASSERT_TRUE(run(5.0f)) << world().error();
    // The flight takes about 1.4 s, the hand-over 1 s more and the countdown 0.5 s, so the round
    // starts near 2.9 s; the rest of the 5 s gives a second start time to appear.
    EXPECT_EQ(round_starts(), 1u);
    // A race rig that flies clears inobserver at its hand-over. For camerafollower it is disabled,
    // so the flag keeps its starting value of true.
    EXPECT_EQ(race().inobserver, !c.race_flight);
    // The player still steers by the race rig's pivot.
    auto* player = world().find_with_tag(game::tags::Player);
    ASSERT_NE(player, nullptr);
    auto* controls = player->get_component<game::CharacterControls>();
    ASSERT_NE(controls, nullptr);
    // This must hold for camerafollower too, where the race rig is disabled but still referenced
    // by the controls.
    EXPECT_EQ(controls->cammanager.get(), &race());
}

// The rig name doubles as the test name suffix, so it may contain just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rigs, CamerasSwap,
                         ::testing::Values(SwapCase{"cafollower2", false, true},
                                           SwapCase{"camerafollower", false, false},
                                           SwapCase{"cameravideo", true, true}),
                         [](const auto& info) { return std::string(info.param.rig); });

TEST_F(CamerasAlternative, ARigTheSceneDoesNotKeepIsLeftOutExceptTheDefaultCafollower2) {
    choose("cameravideo");
    // With the video rig left out of the scene, the choice falls back to the untouched race view
    // and one log line; no default is built for it.
    load(level(false));
    EXPECT_TRUE(race_view_on());
    EXPECT_EQ(world().find_object_of_type<game::cameravideo>(), nullptr);
    EXPECT_EQ(logs("no cameravideo camera in this scene"), 1u);
}

// The shipped first level has no alternatives of its own: a default rig follows the player.
TEST_F(CamerasAlternative, BuildsADefaultCafollower2ForAShippedLevel) {
    choose("cafollower2");
    std::string error;
    ASSERT_TRUE(rt->start_scene(1, error)) << error;
    // The player is spawned after the scene starts, so the new rig needs some frames before it can
    // have a target.
    ASSERT_TRUE(run(1.0f)) << world().error();
    auto* follow = world().find_object_of_type<game::cafollower2>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(view(), &follow->game_object());
    EXPECT_FALSE(race_view_on());
    // The race rig loses its picture but stays enabled, because it still has to fly the intro and
    // hand over.
    EXPECT_TRUE(race().enabled());
    ASSERT_TRUE(follow->target);
    EXPECT_EQ(follow->target.get(), world().find_with_tag(game::tags::Player));
    ASSERT_TRUE(run(1.0f)) << world().error();
    // camPosition is the spot the rig wants to reach this frame; it may trail that spot, hence the
    // tolerance of one unit.
    EXPECT_LT(engine::distance(follow->transform().position(), follow->camPosition), 1.0f) << "it keeps up";
}

// Even cafollower2, which can be built from nothing, must not appear in a scene that has no race
// rig to replace.
TEST_F(CamerasAlternative, LeavesScenesWithoutTheRaceRigAlone) {
    choose("cafollower2");
    std::string error;
    ASSERT_TRUE(rt->start_scene(10, error)) << error;
    ASSERT_TRUE(frames(2)) << world().error();
    EXPECT_EQ(world().find_object_of_type<game::cafollower2>(), nullptr);
}

}  // namespace
