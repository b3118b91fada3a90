#pragma once
// The game's view of input: named axes and buttons plus touches, sampled once per frame
// by the InputService from the window or from an input script (the game never knows which).
#include "engine/core/math.hpp"
#include "engine/core/names.hpp"

namespace engine {

class World;

// One finger as the game reads it. Positions are window pixels, origin top-left, y down.
struct Touch {
    int finger_id = 0;
    Vec2 position;
    Vec2 delta_position;  // movement since the previous frame
    enum Phase { Began, Moved, Stationary, Ended, Canceled } phase = Began;
};

namespace input {
// "Horizontal", "Vertical" in [-1, 1]; unknown names (or no input service) read 0.
float axis(World& w, Name name);
// "Jump" held.
bool button(World& w, Name name);
// "Jump" went down this frame.
bool button_down(World& w, Name name);
// "Jump" went up this frame.
bool button_up(World& w, Name name);
int touch_count(World& w);
// The touch at `index` in touch-down order; a default Touch outside 0 .. touch_count() - 1.
engine::Touch touch(World& w, int index);
// The window size in pixels.
Vec2 screen_size(World& w);
}  // namespace input

}  // namespace engine
