#pragma once
// Samples input once per frame (after the physics steps): window events fed by the
// runtime between frames, and/or a loaded input script whose event times are the world's
// real time R (seconds since the run started, unscaled), so a script also drives menus
// while the game is paused with time scale 0.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.hpp"
#include "engine/input/fed_input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/virtual_stick.hpp"

namespace engine {

class World;

// What the renderer needs to draw the on-screen stick and jump button.
struct StickVisual {
    bool stick_active = false;   // a finger holds the stick
    Vec2 centre;                 // where that finger went down
    Vec2 knob;                   // where the knob sits (clamped to the radius)
    float radius = 0;
    input::ScreenRect stick_zone;
    input::ScreenRect jump_button;
    bool jump_held = false;
    Vec2 screen;                 // window size in pixels
};

// The input of one world.
class InputService : public Service {
public:
    InputService();
    std::string_view service_name() const override { return "input"; }
    // Applies the script events due by R, closes the frame's snapshot, opens the next.
    void input(World& world) override;

    // --- fed by the runtime's window events, between frames ---
    void feed_key(input::Key key, bool down);
    // Mouse as id input::kMouseFinger (0), fingers with ids of their own; pixels, top-left origin.
    void feed_pointer(int id, Vec2 position_px, PointerPhase phase);
    // The window lost focus: every finger canceled and every key released.
    void feed_focus_lost();
    // The window's pixel size; the stick and button are laid out for it.
    void set_screen_size(float width, float height);
    // The player's stick options; the stick and button are laid out again with them.
    void set_stick_comfort(const input::StickComfort& comfort);
    const input::StickComfort& stick_comfort() const { return comfort_; }
    // Presses the UI element of that name in the next frame, like a script's click.
    void feed_click(std::string name);
    // Any of the above as a value (a replay feeds recorded input this way).
    void feed(const input::FedEvent& e);
    // Every event fed also goes here (the replay recorder); empty to stop.
    void set_feed_tap(std::function<void(const input::FedEvent&)> tap) { tap_ = std::move(tap); }

    // Loads an input script (engine/input/README.md). Returns false with every message in
    // `error` when the file is unreadable or has bad entries; good entries still play.
    bool load_script(const std::string& path, std::string& error);
    // Uses already parsed events (tests).
    void set_script(input::InputScript script);
    bool script_finished() const { return !script_ || script_->finished(); }

    // UI elements the script clicked since the last call, in order (the UI layer presses them).
    std::vector<std::string> take_clicks();

    // This frame's snapshot.
    const input::InputState& state() const { return stick_.state(); }
    Vec2 screen_size() const { return screen_; }
    StickVisual stick_visual() const;

private:
    input::VirtualStick stick_;
    std::unique_ptr<input::InputScript> script_;
    std::vector<std::string> clicks_;
    Vec2 screen_{1280, 720};
    std::function<void(const input::FedEvent&)> tap_;
    input::StickComfort comfort_;
};

// The input service for a world.
std::unique_ptr<InputService> make_input_service(World& world);

}  // namespace engine
