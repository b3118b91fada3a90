#pragma once
// One frame's worth of player input, as the game reads it: the named axes
// "Horizontal" and "Vertical", the button "Jump" and the touches on the screen.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::input {

// The stick's two axes.
enum class Axis : unsigned char { Horizontal, Vertical };
// The on-screen buttons.
enum class Button : unsigned char { Jump };

// "Horizontal" / "Vertical" (exact case); nullopt otherwise.
std::optional<Axis> parse_axis(std::string_view name);
// "Jump" (exact case); nullopt otherwise.
std::optional<Button> parse_button(std::string_view name);

// Where a finger is in its life, as seen by this frame.
enum class TouchPhase : unsigned char {
    Began,       // went down this frame
    Moved,       // down before this frame and moved during it
    Stationary,  // down before this frame and did not move
    Ended,       // lifted this frame (reported for this one frame)
    Canceled,    // taken away by the system this frame (focus lost)
};

// One finger. Positions are window pixels, origin top-left, y down.
struct Touch {
    int id = 0;        // stable while the finger is down; the mouse is finger 0
    Vec2 position;
    Vec2 delta;        // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The input snapshot of one frame.
struct InputState {
    float horizontal = 0;  // -1 left .. +1 right
    float vertical = 0;    // -1 down .. +1 up
    bool jump_held = false;
    bool jump_pressed = false;   // held this frame, not the frame before
    bool jump_released = false;  // held the frame before, not this one
    std::vector<Touch> touches;  // in the order the fingers went down

    // For drawing the stick: where the finger went down and where the knob sits (pixels).
    bool stick_active = false;
    Vec2 stick_centre;
    Vec2 stick_knob;

    // Named queries as the game makes them.
    float axis(Axis a) const { return a == Axis::Horizontal ? horizontal : vertical; }
    // An unknown axis name reads 0.
    float axis(std::string_view name) const;
    bool button(Button) const { return jump_held; }
    // An unknown button name reads false.
    bool button(std::string_view name) const;
    int touch_count() const { return static_cast<int>(touches.size()); }
    // The touch at `index` (0 .. touch_count() - 1); nullptr outside that range.
    const Touch* touch(int index) const;
};

}  // namespace engine::input
