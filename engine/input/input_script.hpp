#pragma once
// Scripted input: a JSON list of timed events (axis values, button and key presses,
// touches, UI clicks) applied to a VirtualStick as game time passes. Used by headless
// runs and tests. The format is described in engine/input/README.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/virtual_stick.hpp"

namespace engine::input {

// One scripted event.
struct ScriptEvent {
    enum class Kind : unsigned char { Axis, Button, Key, Touch, Click };
    enum class TouchAction : unsigned char { Down, Move, Up, Cancel };

    double t = 0;          // seconds of game time
    std::size_t entry = 0; // index in the file, for messages
    Kind kind = Kind::Axis;
    input::Axis axis = input::Axis::Horizontal;
    float value = 0;       // Axis
    input::Button button = input::Button::Jump;
    input::Key key = input::Key::Space;
    bool down = false;     // Button, Key
    TouchAction touch = TouchAction::Down;
    int id = 0;            // Touch finger
    std::optional<Vec2> position;  // Touch; an up without one lifts where the finger is
    std::string click;     // Click: the UI element's name
};

// A parsed script plus one message per rejected entry; good entries are kept.
struct ScriptParseResult {
    std::vector<ScriptEvent> events;
    std::vector<std::string> errors;  // "input.json: entry 3: \"value\" must be a number in [-1, 1]"
    bool ok() const { return errors.empty(); }
};

// Plays a list of timed events into a stick.
class InputScript {
public:
    // Parses JSON text; `source` names it in messages. Never throws.
    static ScriptParseResult parse(std::string_view json_text, std::string_view source = "input script");
    // Reads and parses a file.
    static ScriptParseResult load_file(const std::string& path);

    InputScript() = default;
    // Takes parsed events (sorted by time, ties in file order).
    explicit InputScript(std::vector<ScriptEvent> events);

    // Applies every event due at or before `time` and not applied yet, in order;
    // returns the names of the UI elements clicked among them, for the caller to press.
    std::vector<std::string> apply_until(double time, VirtualStick& stick);

    // True once every event has been applied.
    bool finished() const { return next_ >= events_.size(); }
    // Time of the last event (0 for an empty script).
    double end_time() const { return events_.empty() ? 0.0 : events_.back().t; }
    // The events in play order.
    const std::vector<ScriptEvent>& events() const { return events_; }
    // Starts over from the first event.
    void rewind() { next_ = 0; }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace engine::input
