#pragma once
// What a program does around each frame of its loop, and the headless loop:
// fixed deltas as fast as possible. The windowed loop is in window_play.hpp.
#include <functional>

namespace engine {
class Runtime;
}

namespace app {

struct FrameHooks {
    std::function<void()> before_frame;             // input is fed here (the autopilot)
    std::function<void(float delta)> about_to_run;  // the frame's delta is known (the recorder)
    std::function<bool()> after_frame;              // true: the loop stood still meanwhile (the next delta starts afresh)
    std::function<bool()> keep_going;               // false ends the loop
};

// Runs frames of the runtime's fixed delta while keep_going says so. False (with the
// world's error) when a scene failed to load.
bool run_headless_frames(engine::Runtime& runtime, const FrameHooks& hooks);

}  // namespace app
