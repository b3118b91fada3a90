/*
 * Plays timed JSON input into a VirtualStick and checks the resulting axes, buttons, touches and
 * clicks. The fixture parses a script, then steps it to chosen times: a frame is opened, events
 * due by then are applied, and the frame is closed into an InputState. Clicks bypass the stick and
 * pile up in the fixture in the order they were played. The parser tests need no stick; they
 * compare exact error texts and count the events that survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_script.hpp"

namespace engine::input {
namespace {

// Runs a script frame by frame, as the game loop would.
class input_Script : public ::testing::Test {
protected:
    // The radius of 100 px makes offsets easy to read: 50 px is 0.5. The zone covers x 0 to 640
    // and y 200 to 720, so the jump button at x 1100 lies clear of it and a touch there cannot
    // steer.
    input_Script() {
        StickLayout layout;
        layout.stick_zone = {0, 200, 640, 520};
        layout.radius = 100;
        layout.dead_zone = 0.1f;
        layout.jump_button = {1100, 600, 100, 100};
        stick.set_layout(layout);
    }

    // A failed ASSERT here leaves load() but not the test that called it, which then goes on with
    // an empty script.
    void load(const char* json) {
        ScriptParseResult parsed = InputScript::parse(json, "test.json");
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
        script = InputScript(std::move(parsed.events));
    }

    // One frame ending at game time `t`.
    const InputState& frame_at(double t) {
        // Events must land between begin_frame and end_frame to count for this frame. The result
        // is a reference, so each test finishes reading it before asking for the next frame.
        stick.begin_frame();
        auto c = script.apply_until(t, stick);
        clicks.insert(clicks.end(), c.begin(), c.end());
        return stick.end_frame();
    }

    VirtualStick stick;
    InputScript script;
    std::vector<std::string> clicks;
};

TEST_F(input_Script, TouchDragSteersWithPhases) {
    load(R"([
        {"t": 0.1, "touch": "down", "id": 3, "x": 300, "y": 500},
        {"t": 0.2, "touch": "move", "id": 3, "x": 350, "y": 500},
        {"t": 0.3, "touch": "move", "id": 3, "x": 300, "y": 400},
        {"t": 0.5, "touch": "up", "id": 3}
    ])");
    EXPECT_EQ(frame_at(0.0).touch_count(), 0);

    const InputState& down = frame_at(0.1);
    ASSERT_EQ(down.touch_count(), 1);
    EXPECT_EQ(down.touch(0)->id, 3);
    EXPECT_EQ(down.touch(0)->phase, TouchPhase::Began);
    // Deflection is measured from where the finger went down, not from the middle of the zone at
    // (320, 460); from there, (300, 500) would already read as a push.
    EXPECT_EQ(down.horizontal, 0.0f);

    const InputState& half = frame_at(0.2);
    EXPECT_EQ(half.touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(half.touch(0)->delta, Vec2(50, 0));
    EXPECT_NEAR(half.horizontal, 0.5f, 1e-5f);
    EXPECT_EQ(half.vertical, 0.0f);

    // The finger is now 100 px above its starting point (300, 500), so vertical is 100 / 100 = 1.
    // The delta is taken from the last frame's (350, 500) instead, which gives (-50, -100).
    const InputState& up = frame_at(0.3);
    EXPECT_NEAR(up.horizontal, 0.0f, 1e-5f);
    EXPECT_NEAR(up.vertical, 1.0f, 1e-5f);
    EXPECT_EQ(up.touch(0)->delta, Vec2(-50, -100));

    // No event falls between 0.3 and 0.4. The finger turns Stationary but its deflection stays,
    // since it depends on the offset and not on movement.
    const InputState& still = frame_at(0.4);
    EXPECT_EQ(still.touch(0)->phase, TouchPhase::Stationary);
    EXPECT_NEAR(still.vertical, 1.0f, 1e-5f);

    const InputState& lifted = frame_at(0.5);
    EXPECT_EQ(lifted.touch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(lifted.touch(0)->position, Vec2(300, 400)) << "an up without a position lifts where the finger is";
    EXPECT_EQ(lifted.vertical, 0.0f);
    EXPECT_TRUE(script.finished());
}

TEST_F(input_Script, AxisButtonKeyAndClickEvents) {
    load(R"([
        {"t": 1.0, "axis": "Vertical", "value": 1},
        {"t": 2.5, "button": "Jump", "down": true},
        {"t": 2.6, "button": "Jump", "down": false},
        {"t": 3, "key": "Left", "down": true},
        {"t": 4, "click": "Play"},
        {"t": 4, "click": "Shop"}
    ])");
    EXPECT_EQ(frame_at(0.9).vertical, 0.0f);
    EXPECT_EQ(frame_at(1.0).vertical, 1.0f) << "an event at exactly the frame's time applies";
    const InputState& jump = frame_at(2.5);
    EXPECT_TRUE(jump.jump_held);
    EXPECT_EQ(jump.vertical, 1.0f) << "an axis value holds until changed";
    EXPECT_TRUE(frame_at(2.6).jump_released);
    EXPECT_EQ(frame_at(3.0).horizontal, -1.0f);
    EXPECT_TRUE(clicks.empty());
    // The jump from 3 to 10 passes both clicks at t = 4 in one call. The end time stays 4, the
    // time of the last event, however far the clock has gone.
    frame_at(10);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Shop"}));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.end_time(), 4.0);
}

TEST_F(input_Script, OneLongFrameAppliesEventsInTimeOrder) {
    // Listed out of order: played by time, ties in file order.
    load(R"([
        {"t": 2, "axis": "Horizontal", "value": -0.25},
        {"t": 1, "axis": "Horizontal", "value": 0.75},
        {"t": 3, "click": "B"},
        {"t": 3, "click": "A"}
    ])");
    // By time, 0.75 is set first and -0.25 replaces it; in file order the axis would end at 0.75.
    // B before A shows that ties are not sorted by name.
    EXPECT_EQ(frame_at(5).horizontal, -0.25f);
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
}

TEST_F(input_Script, ScriptedTouchOnTheJumpButtonJumps) {
    // (1150, 650) is the middle of the button, which spans 1100 to 1200 by 600 to 700. The down at
    // t = 0 is picked up by the first frame, at 0.1.
    load(R"([{"t": 0, "touch": "down", "id": 1, "x": 1150, "y": 650}, {"t": 0.2, "touch": "up", "id": 1}])");
    EXPECT_TRUE(frame_at(0.1).jump_pressed);
    EXPECT_TRUE(frame_at(0.2).jump_released);
}

TEST(input_ScriptParse, BadEntriesAreReportedByIndexAndReasonAndSkipped) {
    // The reason is the whole message after the file name and entry index, so a change of wording
    // in the parser has to be made here as well.
    struct Case { const char* entry; const char* reason; };
    const Case cases[] = {
        {R"(5)", "expected an object, got 5"},
        {R"({"axis": "Vertical", "value": 1})", "needs \"t\" (seconds)"},
        {R"({"t": -1, "click": "Play"})", "\"t\" must be a number of seconds >= 0, got -1"},
        {R"({"t": "soon", "click": "Play"})", "\"t\" must be a number of seconds >= 0, got \"soon\""},
        {R"({"t": 1})", "needs one of \"axis\", \"button\", \"key\", \"touch\", \"click\""},
        {R"({"t": 1, "axis": "Vertical", "value": 1, "click": "Play"})", "has both \"axis\" and \"click\"; one action per entry"},
        {R"({"t": 1, "axis": "Sideways", "value": 1})", "unknown axis \"Sideways\" (Horizontal, Vertical)"},
        {R"({"t": 1, "axis": "Vertical", "value": 2})", "\"value\" must be a number in [-1, 1], got 2"},
        {R"({"t": 1, "axis": "Vertical", "value": "up"})", "\"value\" must be a number in [-1, 1], got \"up\""},
        {R"({"t": 1, "axis": "Vertical"})", "needs \"value\" (-1 to 1)"},
        {R"({"t": 1, "axis": "Vertical", "value": 1, "speed": 3})", "unknown key \"speed\" for this kind of event"},
        {R"({"t": 1, "button": "Fire", "down": true})", "unknown button \"Fire\" (Jump)"},
        {R"({"t": 1, "button": "Jump", "down": 1})", "\"down\" must be true or false, got 1"},
        {R"({"t": 1, "key": "Q", "down": true})", "unknown key \"Q\" (Left, Right, Up, Down, W, A, S, D, Space)"},
        {R"({"t": 1, "touch": "tap", "x": 1, "y": 1})", "unknown touch action \"tap\" (down, move, up, cancel)"},
        {R"({"t": 1, "touch": "down", "x": 1})", "needs both \"x\" and \"y\" or neither"},
        {R"({"t": 1, "touch": "down"})", "touch \"down\" needs \"x\" and \"y\" (pixels)"},
        {R"({"t": 1, "touch": "down", "id": -2, "x": 1, "y": 1})", "\"id\" must be a whole number >= 0, got -2"},
        {R"({"t": 1, "touch": "down", "x": "left", "y": 1})", "\"x\" must be a number, got \"left\""},
        {R"({"t": 1, "touch": "move", "id": 9, "x": 1, "y": 1})", "touch 9 is not down at t = 1.0"},
        {R"({"t": 1, "click": ""})", "\"click\" must be a non-empty string, got \"\""},
    };
    for (const Case& c : cases) {
        // The bad entry sits at index 1 between two good ones.
        std::string text = std::string(R"([{"t": 0, "click": "First"}, )") + c.entry + R"(, {"t": 9, "click": "Last"}])";
        // One bad entry must give exactly one error and must not stop the parser: both neighbours
        // survive, including the one after it. Indices count from 0, hence "entry 1".
        ScriptParseResult result = InputScript::parse(text, "level.json");
        ASSERT_EQ(result.errors.size(), 1u) << text;
        EXPECT_EQ(result.errors[0], std::string("level.json: entry 1: ") + c.reason) << text;
        EXPECT_EQ(result.events.size(), 2u) << "good entries are kept";
    }
}

// The parser follows which fingers are down as it reads. Entry 1 is refused but leaves finger 1
// down, so the up in entry 2 is valid and the one in entry 3 is not. Entries 0 and 2 are the two
// events kept. With no file name given, messages start with "input script".
TEST(input_ScriptParse, TouchesMustGoDownBeforeTheyMoveOrLift) {
    ScriptParseResult result = InputScript::parse(R"([
        {"t": 0, "touch": "down", "id": 1, "x": 10, "y": 10},
        {"t": 1, "touch": "down", "id": 1, "x": 10, "y": 10},
        {"t": 2, "touch": "up", "id": 1},
        {"t": 3, "touch": "up", "id": 1},
        {"t": 4, "touch": "cancel", "id": 2}
    ])");
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors[0], "input script: entry 1: touch 1 goes down again without going up");
    EXPECT_EQ(result.errors[1], "input script: entry 3: touch 1 is not down at t = 3.0");
    EXPECT_EQ(result.errors[2], "input script: entry 4: touch 2 is not down at t = 4.0");
    EXPECT_EQ(result.events.size(), 2u);
}

TEST(input_ScriptParse, WholeFileErrors) {
    auto bad_json = InputScript::parse("[{\"t\": 1,", "s.json");
    ASSERT_EQ(bad_json.errors.size(), 1u);
    // rfind with position 0 tests for a prefix only, because the rest of the message is the detail
    // of the JSON error and is not pinned here.
    EXPECT_EQ(bad_json.errors[0].rfind("s.json: invalid JSON: ", 0), 0u) << bad_json.errors[0];
    auto not_array = InputScript::parse(R"({"t": 1})", "s.json");
    ASSERT_EQ(not_array.errors.size(), 1u);
    EXPECT_EQ(not_array.errors[0], "s.json: expected an array of timed events, got object");
    auto missing = InputScript::load_file("/nonexistent/script.json");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0], "/nonexistent/script.json: cannot open the file");
    // An empty array is a valid script with nothing to play, not an error.
    EXPECT_TRUE(InputScript::parse("[]").ok());
}

}  // namespace
}  // namespace engine::input
