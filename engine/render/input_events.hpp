#pragma once
// Plain input events from the window, free of SDL types.
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine::render {

// The keys the game reads; anything else arrives as Unknown with its raw keycode.
enum class Key : std::uint8_t {
    Unknown,
    Up, Down, Left, Right,
    W, A, S, D,
    Space, Escape, Enter, Tab, Backspace, Shift,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};

enum class InputEventType : std::uint8_t {
    KeyDown, KeyUp,
    MouseDown, MouseUp, MouseMove,
    FingerDown, FingerMove, FingerUp,
    Resized,  // the drawable changed size: width/height hold the new pixel size
    Quit,     // window closed or the OS asked the app to quit
};

// One event. Positions are drawable pixels (origin top-left, +Y down), the same space as
// the UI layer, so hit tests need no conversion.
struct InputEvent {
    InputEventType type = InputEventType::Quit;
    Key key = Key::Unknown;
    std::int32_t keycode = 0;   // raw SDL keycode, for keys outside Key
    bool repeat = false;        // key auto-repeat
    int mouse_button = 0;       // 1 left, 2 middle, 3 right
    Vec2 position;              // mouse or finger, pixels
    Vec2 normalized;            // finger position in 0..1 of the window
    std::int64_t finger_id = 0;
    int width = 0, height = 0;  // Resized
};

// Maps an SDL keycode (SDL_Keycode value) to the game's keys; Unknown for the rest.
Key key_from_keycode(std::int32_t keycode);

// Human-readable key name ("Space", "W", "1", ...).
const char* key_name(Key key);

}  // namespace engine::render
