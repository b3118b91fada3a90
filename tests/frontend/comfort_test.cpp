// The settings panel's comfort options: each button changes the value it shows, saves
// it with the other settings, and changes what the option says it does.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_service.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_service.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/frontend/comfort.hpp"
#include "game/frontend/comfortpanel.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace {

using frontend_testing::MenuWorld;

// Path prefix for every lookup in the panel; row() builds the deeper paths from it.
constexpr const char* panel = "Canvas/SettingsPanel";
const float default_radius = 720 * 0.14f;  // the usual stick on the 1280 x 720 screen

// The helpers are public, and w() is made public again, because the effect functions in the option
// table are plain lambdas outside the class and reach the test only through a Comfort reference.
class Comfort : public MenuWorld {
public:
    using MenuWorld::w;
    void menu_with_comfort(std::vector<std::pair<std::string, int>> prefs = {}) {
        boot(std::move(prefs));
        // Each boot creates a new runtime, so the service has to be added again, and before the
        // menu loads so that it is there when the scene starts.
        w().add_service(game::make_comfort_service());
        load(0);
    }
    std::string row(const std::string& name, const std::string& part) {
        // row("Volume", "Value") gives "Canvas/SettingsPanel/Card/Volume/Value".
        return std::string(panel) + "/Card/" + name + "/" + part;
    }
    void press(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) {
            // A failed assertion leaves only this helper; the calling test carries on and reports
            // its own mismatches.
            ASSERT_TRUE(click(path)) << path;
            // One frame per click, so each press is handled before the next one arrives.
            frames(1);
        }
    }
    engine::InputService& input() { return *w().service<engine::InputService>(); }
    // What the stick reads after a finger lands in the stick zone and moves `share` of the usual radius right.
    float stick_reading(float share) {
        // The zone is read anew on each call, so the finger also lands correctly after the stick
        // has changed sides.
        engine::StickVisual v = input().stick_visual();
        engine::Vec2 at{v.stick_zone.x + v.stick_zone.w / 2, v.stick_zone.y + v.stick_zone.h / 2};
        input().feed_pointer(21, at, engine::PointerPhase::Down);
        frames(1);
        // The distance is a share of the usual radius, not of the current one, so a changed stick
        // size shows in the reading: 0.6 * 100.8 = 60.48 pixels on a stick of radius 120.96 reads
        // 0.5.
        input().feed_pointer(21, {at.x + share * default_radius, at.y}, engine::PointerPhase::Move);
        frames(1);
        float h = engine::input::axis(w(), engine::Name("Horizontal"));
        // Lifting the finger releases the stick, so a test can take several readings in a row.
        input().feed_pointer(21, at, engine::PointerPhase::Up);
        frames(1);
        return h;
    }
};

TEST_F(Comfort, TheSettingsButtonOpensThePanelWithTheValuesAndTheKeyboardBindings) {
    menu_with_comfort();
    ASSERT_TRUE(click("Canvas/TopPanel/Settings"));
    frames(1);
    EXPECT_TRUE(active(panel));
    EXPECT_FALSE(active("Canvas/MenuPanel"));
    EXPECT_EQ(text_of(row("StickSize", "Value")), "100%");
    EXPECT_EQ(text_of(row("DeadZone", "Value")), "10%");
    EXPECT_EQ(text_of(row("Side", "Value")), "RIGHT-HANDED");
    EXPECT_EQ(text_of(row("Smoothing", "Value")), "0%");
    EXPECT_EQ(text_of(row("Steady", "Value")), "OFF");
    EXPECT_EQ(text_of(row("Volume", "Value")), "100%");
    std::string keys = text_of(std::string(panel) + "/Card/Keys/List");
    // Goes through the engine's own binding list, so a binding added there must also appear in the
    // panel's text.
    for (const auto& b : engine::input::keyboard_bindings()) {
        EXPECT_NE(keys.find(b.keys), std::string::npos) << b.keys;
        EXPECT_NE(keys.find(b.action), std::string::npos) << b.action;
    }
    ASSERT_TRUE(click(std::string(panel) + "/BackFromSettings"));
    frames(1);
    EXPECT_FALSE(active(panel));
    EXPECT_TRUE(active("Canvas/MenuPanel"));
}

// One option, a number of presses and the outcome. The saved value is a whole percentage for the
// sliding options and 0 or 1 for the two that swap.
struct OptionCase {
    const char* name;
    const char* button;  // Up, Down or Swap
    int presses;
    const char* shown;
    const char* key;
    int saved;
    std::function<void(Comfort&)> effect;  // checks what the option does
};

class ComfortOption : public Comfort, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(ComfortOption, ShowsSavesAndDoesWhatItSays) {
    const OptionCase& c = GetParam();
    menu_with_comfort();
    ASSERT_TRUE(click("Canvas/TopPanel/Settings"));
    frames(1);
    press(row(c.name, c.button), c.presses);
    EXPECT_EQ(text_of(row(c.name, "Value")), c.shown);
    EXPECT_EQ(prefs().get_int(c.key, -1), c.saved);
    // The panel is closed before the effect is checked, so the option has to keep working without
    // it.
    ASSERT_TRUE(click(std::string(panel) + "/BackFromSettings"));
    frames(1);
    c.effect(*this);
}

// The cases cover both plain steps and limits. Two presses take the stick from 100% to 120%, but
// nine down stop at 60% instead of reaching 10%; three presses lower the volume to 70%, and twelve
// stop at 0%.
INSTANTIATE_TEST_SUITE_P(
    Options, ComfortOption,
    ::testing::Values(
        OptionCase{"StickSize", "Up", 2, "120%", "comfort_sticksize", 120,
                   [](Comfort& t) {
                       EXPECT_FLOAT_EQ(t.input().stick_visual().radius, default_radius * 1.2f);
                       EXPECT_NEAR(t.stick_reading(0.6f), 0.5f, 1e-3f) << "0.6 of the usual radius is half way";
                   }},
        OptionCase{"StickSize", "Down", 9, "60%", "comfort_sticksize", 60,
                   [](Comfort& t) {
                       EXPECT_FLOAT_EQ(t.input().stick_visual().radius, default_radius * 0.6f);
                       // 0.3 of the usual radius on a stick shrunk to 0.6 of it is again half way.
                       EXPECT_NEAR(t.stick_reading(0.3f), 0.5f, 1e-3f);
                   }},
        OptionCase{"DeadZone", "Up", 4, "30%", "comfort_deadzone", 30,
                   [](Comfort& t) {
                       EXPECT_EQ(t.stick_reading(0.25f), 0.0f) << "inside the wider dead zone";
                       // Outside the dead zone the reading is not rescaled: half the radius still
                       // reads 0.5 with a dead zone of 0.3.
                       EXPECT_NEAR(t.stick_reading(0.5f), 0.5f, 1e-3f);
                   }},
        OptionCase{"DeadZone", "Down", 2, "0%", "comfort_deadzone", 0,
                   [](Comfort& t) { EXPECT_NEAR(t.stick_reading(0.05f), 0.05f, 1e-3f); }},
        OptionCase{"Side", "Swap", 1, "LEFT-HANDED", "comfort_lefthanded", 1,
                   [](Comfort& t) {
                       engine::StickVisual v = t.input().stick_visual();
                       EXPECT_FLOAT_EQ(v.stick_zone.x, v.screen.x / 2) << "the stick takes the right half";
                       EXPECT_LT(v.jump_button.x + v.jump_button.w, v.screen.x / 2) << "jump at the left";
                       EXPECT_NEAR(t.stick_reading(0.5f), 0.5f, 1e-3f);
                   }},
        OptionCase{"Volume", "Down", 3, "70%", "comfort_volume", 70,
                   [](Comfort& t) {
                       EXPECT_FLOAT_EQ(t.w().service<engine::AudioService>()->device().master_volume(), 0.7f);
                   }},
        OptionCase{"Volume", "Down", 12, "0%", "comfort_volume", 0,
                   [](Comfort& t) {
                       EXPECT_FLOAT_EQ(t.w().service<engine::AudioService>()->device().master_volume(), 0.0f);
                   }},
        OptionCase{"Smoothing", "Up", 5, "100%", "comfort_smoothing", 100, [](Comfort&) {}},
        OptionCase{"Steady", "Swap", 1, "ON", "comfort_steadycam", 1, [](Comfort&) {}}),
    [](const auto& info) { return std::string(info.param.name) + info.param.button + std::to_string(info.param.presses); });

// The values come from the saved settings alone, with no button pressed, so this checks that they
// are applied at the start.
TEST_F(Comfort, SavedOptionsApplyWhenTheGameStartsAgain) {
    menu_with_comfort({{"comfort_sticksize", 140}, {"comfort_volume", 40}, {"comfort_lefthanded", 1},
                       {"comfort_deadzone", 99}});
    EXPECT_FLOAT_EQ(input().stick_visual().radius, default_radius * 1.4f);
    EXPECT_FLOAT_EQ(w().service<engine::AudioService>()->device().master_volume(), 0.4f);
    EXPECT_GT(input().stick_visual().stick_zone.x, 0);
    EXPECT_FLOAT_EQ(input().stick_comfort().dead_zone, 0.4f) << "a saved value out of range is brought inside";
}

// The race camera on a real level, the player standing at the start: once it follows,
// the character is moved ahead and the rig's move in the next half second is measured.
struct CameraRun {
    float moved = 0;   // how far the rig went toward the character
    float pitch = 0;   // forward's vertical part while following
};

// follow() is one complete run of the app with the given settings, so the results of several calls
// can be compared with each other.
class ComfortCamera : public Comfort {
protected:
    CameraRun follow(std::vector<std::pair<std::string, int>> prefs) {
        CameraRun out;
        std::filesystem::remove_all(dir / "data");  // each run starts from its own settings only
        boot(std::move(prefs));
        w().add_service(game::make_comfort_service());
        // Twelve seconds on the level give the camera time to reach its following state before
        // anything is measured.
        load(3, 12);
        engine::GameObject* rig = w().find("Camera Holder");
        engine::GameObject* player = w().find_with_tag(engine::Name("Player"));
        // ASSERT macros need a function returning void, so the check is an EXPECT with an explicit
        // return, which also keeps the null pointers from being used.
        EXPECT_TRUE(rig && player);
        if (!rig || !player) return out;
        // Taken before the character is moved, so the jump ahead cannot tilt the measured view.
        out.pitch = rig->transform().forward().y;
        engine::Vec3 before = rig->transform().position();
        // Twelve units ahead at once leaves a gap the rig cannot have closed beforehand, so its
        // speed in closing it shows.
        player->transform().set_position(player->transform().position() + engine::Vec3(0, 0, 12));
        run(0.5f);
        out.moved = rig->transform().position().z - before.z;

        return out;
    }
};

TEST_F(ComfortCamera, SmoothingSlowsTheFollowAndSteadyKeepsTheViewLevel) {
    CameraRun tuned = follow({});
    CameraRun smooth = follow({{"comfort_smoothing", 100}});
    CameraRun steady = follow({{"comfort_steadycam", 1}});
    EXPECT_GT(tuned.moved, 1.0f);
    // Compared with the tuned run rather than a fixed distance, so the check still holds if the
    // camera's normal speed changes.
    EXPECT_LT(smooth.moved, tuned.moved * 0.8f) << "the smoothed rig glides after the runner";
    // The vertical part of a unit vector is the sine of the pitch, so -0.05 is about 3 degrees
    // down, and the 0.02 allowed below is about 1 degree.
    EXPECT_LT(tuned.pitch, -0.05f) << "as tuned the rig looks down at the runner";
    EXPECT_NEAR(steady.pitch, 0.0f, 0.02f) << "the steady rig keeps a level view";
}

}  // namespace
