/*
 * Gathers window events, replayed events and a timed script into one stick, and once per frame
 * turns them into the snapshot the game reads. The constructor opens the first frame and input()
 * opens the next as soon as it closes one, so events can be fed at any point between two calls.
 * The feeding functions report to the tap before they act. Clicks bypass the stick and queue until
 * take_clicks().
 */
#include "engine/input/input_service.hpp"

#include <utility>

#include "engine/core/world.hpp"

namespace engine {

InputService::InputService() : stick_(input::StickLayout::for_screen(1280, 720)) { stick_.begin_frame(); }

std::unique_ptr<InputService> make_input_service(World&) { return std::make_unique<InputService>(); }

void InputService::input(World& world) {
    if (script_) {
        // Must run before end_frame(), so that events due now land in the closing snapshot: one
        // timed 0.5 shows in the first frame whose real time reaches 0.5.
        auto clicked = script_->apply_until(world.time().real_time, stick_);
        clicks_.insert(clicks_.end(), clicked.begin(), clicked.end());
    }
    stick_.end_frame();
    // Window events arriving before the next frame belong to it.
    stick_.begin_frame();
}

void InputService::feed_key(input::Key key, bool down) {
    if (tap_) tap_(input::FedEvent::key_event(key, down));
    stick_.set_key(key, down);
}

void InputService::feed_pointer(int id, Vec2 position, PointerPhase phase) {
    if (tap_) tap_(input::FedEvent::pointer(id, position, phase));
    switch (phase) {
    case PointerPhase::Down: stick_.pointer_down(id, position); break;
    case PointerPhase::Move: stick_.pointer_move(id, position); break;
    case PointerPhase::Up: stick_.pointer_up(id, position); break;
    case PointerPhase::Cancel: stick_.pointer_cancel(id); break;
    }
}

void InputService::feed_focus_lost() {
    if (tap_) tap_(input::FedEvent::focus_lost());
    stick_.cancel_all();
}

void InputService::set_screen_size(float width, float height) {
    // Written as a negation so that NaN is refused too; a refused size keeps the last layout and
    // never reaches the tap.
    if (!(width > 0 && height > 0)) return;
    if (tap_) tap_(input::FedEvent::screen(width, height));
    screen_ = {width, height};
    stick_.set_layout(input::StickLayout::for_screen(width, height, comfort_));
}

void InputService::set_stick_comfort(const input::StickComfort& comfort) {
    comfort_ = comfort;
    // Uses the last accepted screen size, so comfort and size can be set in either order.
    stick_.set_layout(input::StickLayout::for_screen(screen_.x, screen_.y, comfort_));
}

bool InputService::load_script(const std::string& path, std::string& error) {
    input::ScriptParseResult parsed = input::InputScript::load_file(path);
    error.clear();
    for (const std::string& e : parsed.errors) error += (error.empty() ? "" : "\n") + e;
    // Replaces the previous script even when there were errors, which is how the good entries
    // still play.
    script_ = std::make_unique<input::InputScript>(std::move(parsed.events));
    return error.empty();
}

void InputService::set_script(input::InputScript script) {
    script_ = std::make_unique<input::InputScript>(std::move(script));
}

void InputService::feed_click(std::string name) {
    // The tap has to come first, because the next line moves the name away.
    if (tap_) tap_(input::FedEvent::click(name));
    clicks_.push_back(std::move(name));
}

void InputService::feed(const input::FedEvent& e) {
    using K = input::FedEvent::Kind;
    switch (e.kind) {
    case K::Key: feed_key(e.key, e.down); break;
    case K::Pointer: feed_pointer(e.id, e.pos, e.phase); break;
    case K::FocusLost: feed_focus_lost(); break;
    case K::Screen: set_screen_size(e.pos.x, e.pos.y); break;
    case K::Click: feed_click(e.name); break;
    }
}

std::vector<std::string> InputService::take_clicks() { return std::exchange(clicks_, {}); }

StickVisual InputService::stick_visual() const {
    const input::InputState& s = stick_.state();
    const input::StickLayout& l = stick_.layout();
    StickVisual v;
    v.stick_active = s.stick_active;
    v.centre = s.stick_centre;
    v.knob = s.stick_knob;
    v.radius = l.radius;
    v.stick_zone = l.stick_zone;
    v.jump_button = l.jump_button;
    v.jump_held = s.jump_held;
    v.screen = screen_;
    return v;
}

}  // namespace engine
