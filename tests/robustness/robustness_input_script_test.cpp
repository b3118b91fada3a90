// Input scripts with numbers the game cannot hold: a number beyond a double is one error for
// the whole script, like any other invalid JSON (parsing never throws); a touch far beyond any
// screen is a rejected entry, so the stick never reads NaN. Both found by fuzzing.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/input/input_script.hpp"
#include "engine/input/virtual_stick.hpp"

namespace {

using ::testing::HasSubstr;

TEST(robustness_InputScript, ANumberBeyondADoubleIsOneErrorForTheWholeScript) {
    for (const char* text :
         {R"([{"t": 1e999, "click": "Play"}])", R"([{"t": 0, "touch": "down", "x": -1e400, "y": 0}])", "[1e999]"}) {
        SCOPED_TRACE(text);
        engine::input::ScriptParseResult r;
        EXPECT_NO_THROW(r = engine::input::InputScript::parse(text, "run.json"));
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_THAT(r.errors[0], HasSubstr("run.json: invalid JSON"));
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(robustness_InputScript, ATouchFarOffTheScreenIsRejectedAndTheStickStaysFinite) {
    using namespace engine::input;
    ScriptParseResult r = InputScript::parse(R"([
        {"t": 0, "touch": "down", "id": 0, "x": 100, "y": 600},
        {"t": 0.1, "touch": "move", "id": 0, "x": 1.5e44, "y": 600},
        {"t": 0.2, "touch": "move", "id": 0, "x": 3e38, "y": -3e38},
        {"t": 0.3, "touch": "move", "id": 0, "x": -1000000, "y": 1000000}])", "run.json");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_THAT(r.errors[0], HasSubstr("run.json: entry 1: \"x\" must be a number of pixels"));
    EXPECT_THAT(r.errors[1], HasSubstr("run.json: entry 2: \"x\" must be a number of pixels"));
    InputScript script(std::move(r.events));
    VirtualStick stick;
    for (double t : {0.0, 0.3}) {
        stick.begin_frame();
        script.apply_until(t, stick);
        const InputState& s = stick.end_frame();
        EXPECT_TRUE(std::isfinite(s.horizontal) && std::isfinite(s.vertical)) << s.horizontal << ", " << s.vertical;
        EXPECT_LE(std::hypot(s.horizontal, s.vertical), 1.0f + 1e-5f);
    }
    // The last move is a full deflection to the lower left (screen y grows downwards).
    EXPECT_LT(stick.state().horizontal, -0.7f);
    EXPECT_LT(stick.state().vertical, -0.7f);
}

}  // namespace
