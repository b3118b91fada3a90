// The input service and the game's input:: functions through the real frame loop:
// keyboard and pointer feeds from the window, and input scripts timed in real time.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "tests/anim/service_world.hpp"

namespace {

namespace in = engine::input;
using engine::PointerPhase;
using engine::Vec2;

// Reads go through the same world-based functions the game calls, while input is fed to the
// service directly. A fed event is therefore only visible after a frame has run.
class input_Service : public service_testing::ServiceWorld {
protected:
    float h() { return in::axis(*world, "Horizontal"); }
    float v() { return in::axis(*world, "Vertical"); }
    // Loads a script from text.
    void script(const std::string& text) {
        // The text goes through a real file so that load_script is tested from disk. A failed load
        // ends this helper only, not the calling test.
        write("input.json", text);
        std::string error;
        ASSERT_TRUE(input().load_script((dir / "input.json").string(), error)) << error;
    }
};

TEST_F(input_Service, KeyboardFeedSteersFromTheNextFrameOn) {
    input().feed_key(in::Key::Right, true);
    EXPECT_EQ(h(), 0.0f) << "read once per frame, not when the event arrives";
    frame();
    EXPECT_EQ(h(), 1.0f);
    input().feed_key(in::Key::W, true);
    // Right is still held from the first feed, so both directions are down at once. Letting go of
    // Right alone then leaves Left in charge and the axis goes to -1, with no new press of Left.
    input().feed_key(in::Key::Left, true);
    frame();
    EXPECT_EQ(h(), 0.0f) << "left and right together cancel";
    EXPECT_EQ(v(), 1.0f);
    input().feed_key(in::Key::Right, false);
    frame();
    EXPECT_EQ(h(), -1.0f);
    EXPECT_EQ(in::axis(*world, "Sideways"), 0.0f) << "an unknown axis reads 0";
}

TEST_F(input_Service, JumpIsDownForOneFrameAndHeldUntilReleased) {
    input().feed_key(in::Key::Space, true);
    frame();
    EXPECT_TRUE(in::button(*world, "Jump"));
    // button reports the state and stays true while Space is down; button_down reports the change
    // and is true only in the frame where the press is first seen.
    EXPECT_TRUE(in::button_down(*world, "Jump"));
    frame();
    EXPECT_TRUE(in::button(*world, "Jump"));
    EXPECT_FALSE(in::button_down(*world, "Jump"));
    input().feed_key(in::Key::Space, false);
    frame();
    EXPECT_FALSE(in::button(*world, "Jump"));
    EXPECT_TRUE(in::button_up(*world, "Jump"));
    EXPECT_FALSE(in::button(*world, "Fire"));
}

TEST_F(input_Service, PointerOnTheStickAndOnTheJumpButton) {
    // The size is set before the layout is read, so the radius and the button rectangle used below
    // belong to a 1000 x 500 screen. Taking them from the layout keeps the test free of fixed
    // pixel sizes.
    input().set_screen_size(1000, 500);
    EXPECT_EQ(in::screen_size(*world).x, 1000.0f);
    const engine::StickVisual layout = input().stick_visual();
    const Vec2 centre{200, 400};
    input().feed_pointer(1, centre, PointerPhase::Down);
    frame();
    ASSERT_EQ(in::touch_count(*world), 1);
    EXPECT_EQ(in::touch(*world, 0).phase, engine::Touch::Began);
    EXPECT_EQ(in::touch(*world, 0).finger_id, 1);
    input().feed_pointer(1, {centre.x, centre.y - layout.radius}, PointerPhase::Move);  // up the screen
    const auto& jb = layout.jump_button;
    // A second finger presses the middle of the button while finger 1 is steering, so the frame
    // has to report both actions together.
    input().feed_pointer(2, {jb.x + jb.w / 2, jb.y + jb.h / 2}, PointerPhase::Down);
    frame();
    EXPECT_NEAR(v(), 1.0f, 1e-5f) << "dragging up the screen reads +1";
    EXPECT_TRUE(in::button_down(*world, "Jump"));
    EXPECT_EQ(in::touch(*world, 0).phase, engine::Touch::Moved);
    EXPECT_NEAR(in::touch(*world, 0).delta_position.y, -layout.radius, 1e-4f);
    const engine::StickVisual shown = input().stick_visual();
    EXPECT_TRUE(shown.stick_active);
    EXPECT_TRUE(shown.jump_held);
    EXPECT_EQ(shown.centre.x, centre.x);
    // Losing focus lets go of everything without any up event. The touch is still listed in the
    // next frame, as Canceled, so that the game can see how it ended.
    input().feed_focus_lost();
    frame();
    EXPECT_EQ(v(), 0.0f);
    EXPECT_FALSE(in::button(*world, "Jump"));
    EXPECT_EQ(in::touch(*world, 0).phase, engine::Touch::Canceled);
    EXPECT_EQ(in::touch(*world, 5).finger_id, 0) << "outside the list: a default touch";
}

TEST_F(input_Service, ScriptedAxisAppliesAtItsTime) {
    script(R"([{"t": 1.0, "axis": "Vertical", "value": 1}, {"t": 2.0, "axis": "Vertical", "value": 0}])");
    // The checks fall at about 0.95, 1.05, 1.55 and 2.05 s, away from the events at 1.0 and 2.0,
    // so the length of a frame cannot decide the result.
    run(0.95f);
    EXPECT_EQ(v(), 0.0f);
    run(0.1f);
    EXPECT_EQ(v(), 1.0f);
    run(0.5f);
    EXPECT_EQ(v(), 1.0f) << "held until the next event for that axis";
    run(0.5f);
    EXPECT_EQ(v(), 0.0f);
    EXPECT_TRUE(input().script_finished());
}

TEST_F(input_Service, ScriptRunsOnRealTimeSoItDrivesPausedMenus) {
    script(R"([{"t": 0.5, "click": "Play"}, {"t": 1.0, "axis": "Horizontal", "value": -0.5}, {"t": 1.0, "click": "Back"}])");
    // With a time scale of 0 the game clock stands still, and a script timed by it would never
    // reach 0.5. The stops at about 0.6 and 1.1 s split the two clicks into separate hand-overs.
    world->set_time_scale(0);
    run(0.6f);
    EXPECT_EQ(input().take_clicks(), std::vector<std::string>{"Play"});
    EXPECT_TRUE(input().take_clicks().empty()) << "each click is handed over once";
    run(0.5f);
    EXPECT_EQ(h(), -0.5f);
    EXPECT_EQ(input().take_clicks(), std::vector<std::string>{"Back"});
    EXPECT_EQ(world->time().time, 0.0) << "game time never moved";
}

TEST_F(input_Service, ScriptedTouchDragMovesTheStick) {
    // 1280 x 720: the stick zone is the bottom-left, the radius 14% of 720 = 100.8 px.
    script(R"([{"t": 0.5, "touch": "down", "id": 3, "x": 200, "y": 600},
               {"t": 0.6, "touch": "move", "id": 3, "x": 250.4, "y": 600},
               {"t": 0.7, "touch": "move", "id": 3, "x": 400, "y": 600},
               {"t": 0.8, "touch": "up", "id": 3}])");
    // The stops at about 0.52, 0.62 and 0.72 s each come just after one event. The first move is
    // 50.4 px, and 50.4 / 100.8 = 0.5; the second is 200 px from the start, almost twice the
    // radius, so it is cut to 1.
    run(0.52f);
    EXPECT_EQ(in::touch_count(*world), 1);
    EXPECT_EQ(h(), 0.0f);
    run(0.1f);
    EXPECT_NEAR(h(), 0.5f, 1e-4f) << "half the radius reads half";
    EXPECT_NEAR(v(), 0.0f, 1e-6f);
    run(0.1f);
    EXPECT_NEAR(h(), 1.0f, 1e-5f) << "clamped to full deflection";
    // The lift is reported as Ended for exactly one frame, then the touch is gone.
    int ended_frames = 0;
    for (int i = 0; i < 12; ++i) {
        frame();
        if (in::touch_count(*world) == 1 && in::touch(*world, 0).phase == engine::Touch::Ended) ++ended_frames;
    }
    EXPECT_EQ(ended_frames, 1);
    EXPECT_EQ(in::touch_count(*world), 0);
    EXPECT_EQ(h(), 0.0f);
}

TEST_F(input_Service, BadScriptEntriesAreReportedAndTheGoodOnesStillPlay) {
    write("input.json", R"([{"t": 1, "axis": "Vertical", "value": 3}, {"t": 1, "axis": "Horizontal", "value": 1}])");
    std::string error;
    // False means that something was wrong, not that nothing was loaded: the value 3 is outside
    // [-1, 1] and is dropped, yet entry 1 still plays at t = 1.
    EXPECT_FALSE(input().load_script((dir / "input.json").string(), error));
    EXPECT_NE(error.find("entry 0"), std::string::npos) << error;
    run(1.1f);
    EXPECT_EQ(h(), 1.0f);
    EXPECT_FALSE(input().load_script((dir / "missing.json").string(), error));
    EXPECT_FALSE(error.empty());
}

// This world is built without the fixture and has no input service, so the reads must fall back to
// 0, false and no touches.
TEST(input_NoService, AWorldWithoutInputReadsNeutral) {
    engine::World w(".");
    EXPECT_EQ(in::axis(w, "Horizontal"), 0.0f);
    EXPECT_FALSE(in::button(w, "Jump"));
    EXPECT_EQ(in::touch_count(w), 0);
}

}  // namespace
