/*
 * Tracks fingers, keys and scripted values as events arrive, and merges them into one InputState
 * when the frame closes. A finger gets its role, stick or jump, when it goes down and keeps it
 * until it lifts, wherever it moves. begin_frame() must follow each end_frame(): it drops lifted
 * fingers and resets what movement is measured from. Keys and scripted values carry over between
 * frames.
 */
#include "engine/input/virtual_stick.hpp"

#include <algorithm>
#include <cmath>

namespace engine::input {
namespace {

// Of two readings of one axis, the one pushed further wins.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Opposite keys held together cancel out to 0.
float key_axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

}  // namespace

// For 1280 x 720 with default comfort, unit is 720: the stick zone starts at (0, 288) and measures
// 640 x 432, the radius is 100.8, and the 158.4 pixel jump button has its corner at (1078.4,
// 518.4).
StickLayout StickLayout::for_screen(float width, float height, const StickComfort& comfort) {
    const float unit = std::min(width, height);
    StickLayout layout;
    layout.stick_zone = {comfort.left_handed ? width * 0.5f : 0, height * 0.4f, width * 0.5f, height * 0.6f};
    layout.radius = unit * 0.14f * std::clamp(comfort.size, 0.25f, 4.0f);
    layout.dead_zone = std::clamp(comfort.dead_zone, 0.0f, 0.9f);
    const float size = unit * 0.22f, margin = unit * 0.06f;
    layout.jump_button = {comfort.left_handed ? margin : width - margin - size, height - margin - size, size, size};
    return layout;
}

const std::vector<KeyBinding>& keyboard_bindings() {
    static const std::vector<KeyBinding> bindings = {
        {"Up / W", "run forward"}, {"Down / S", "run back"}, {"Left / A", "steer left"},
        {"Right / D", "steer right"}, {"Space", "jump"},
    };
    return bindings;
}

VirtualStick::VirtualStick(StickLayout layout) : layout_(layout) {}

void VirtualStick::begin_frame() {
    // Lifted fingers are removed here rather than in end_frame(), so the snapshot between still
    // reports them once.
    std::erase_if(fingers_, [this](const Finger& f) { return !is_down(f); });
    for (Finger& f : fingers_) {
        f.phase = TouchPhase::Stationary;
        f.frame_start = f.position;
    }
    jump_tapped_ = false;
}

void VirtualStick::pointer_down(int id, Vec2 position) {
    if (Finger* f = find(id); f && is_down(*f)) {
        // A second down without an up (a lost event): treat it as a move.
        pointer_move(id, position);
        return;
    }
    // A finger lifted earlier this frame and down again: its old entry has been reported enough.
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
    Finger f;
    f.id = id;
    f.position = f.frame_start = position;
    f.phase = TouchPhase::Began;
    // Only one finger holds the stick at a time; a second one landing in the zone gets no role but
    // is still reported as a touch.
    const bool stick_taken = std::any_of(fingers_.begin(), fingers_.end(),
                                         [this](const Finger& o) { return o.role == Role::Stick && is_down(o); });
    // The button wins where it overlaps the stick zone.
    if (layout_.jump_button.contains(position)) {
        f.role = Role::Jump;
        jump_tapped_ = true;
    } else if (!stick_taken && layout_.stick_zone.contains(position)) {
        f.role = Role::Stick;
        stick_centre_ = position;
    }
    fingers_.push_back(f);
}

void VirtualStick::pointer_move(int id, Vec2 position) {
    Finger* f = find(id);
    if (!f || !is_down(*f)) return;
    f->position = position;
}

void VirtualStick::pointer_up(int id, Vec2 position) {
    Finger* f = find(id);
    if (!f || !is_down(*f)) return;
    // Stored before lifting, so the last stretch of movement counts in this frame's delta.
    f->position = position;
    lift(*f, TouchPhase::Ended);
}

void VirtualStick::pointer_up(int id) {
    if (Finger* f = find(id); f && is_down(*f)) lift(*f, TouchPhase::Ended);
}

void VirtualStick::pointer_cancel(int id) {
    if (Finger* f = find(id); f && is_down(*f)) lift(*f, TouchPhase::Canceled);
}

void VirtualStick::cancel_all() {
    for (Finger& f : fingers_) {
        if (is_down(f)) lift(f, TouchPhase::Canceled);
    }
    // Scripted axes and the scripted button are left as they are; only the script's own setters
    // change them.
    keys_.fill(false);
}

void VirtualStick::lift(Finger& f, TouchPhase phase) {
    f.phase = phase;
    // Its role ends with it; the stick springs back to the centre.
    f.role = Role::None;
}

void VirtualStick::set_key(Key k, bool down) { keys_[static_cast<std::size_t>(k)] = down; }

void VirtualStick::set_scripted_axis(Axis axis, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    (axis == Axis::Horizontal ? scripted_h_ : scripted_v_) = value;
}

void VirtualStick::set_scripted_button(Button, bool down) { scripted_jump_ = down; }

const InputState& VirtualStick::end_frame() {
    InputState s;
    float stick_h = 0, stick_v = 0;
    bool jump_finger = false;
    for (Finger& f : fingers_) {
        Touch t;
        t.id = f.id;
        t.position = f.position;
        t.delta = f.position - f.frame_start;
        // Began, Ended and Canceled stay as they are, even if the finger also moved during the
        // frame.
        if (f.phase == TouchPhase::Stationary || f.phase == TouchPhase::Moved)
            f.phase = (t.delta.x != 0 || t.delta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        t.phase = f.phase;
        s.touches.push_back(t);

        if (f.role == Role::Jump) jump_finger = true;
        if (f.role == Role::Stick) {
            // Screen y grows downwards; the stick's up is +1.
            const Vec2 d = f.position - stick_centre_;
            // With radius 100, a finger 120 right of and 160 above the centre gives (1.2, 1.6),
            // length 2. That is scaled back to (0.6, 0.8), which puts the knob 60 right and 80 up,
            // exactly on the rim.
            Vec2 offset{d.x / layout_.radius, -d.y / layout_.radius};
            float length = offset.length();
            if (length > 1.0f) offset = {offset.x / length, offset.y / length};
            s.stick_active = true;
            s.stick_centre = stick_centre_;
            s.stick_knob = stick_centre_ + Vec2{offset.x, -offset.y} * layout_.radius;
            // Values are not rescaled past the dead zone: with 0.1, a deflection of 0.09 reads 0
            // and 0.1 reads 0.1. The knob follows the finger even inside it.
            if (length >= layout_.dead_zone) {
                stick_h = offset.x;
                stick_v = offset.y;
            }
        }
    }

    const float key_h = key_axis(key(Key::Left) || key(Key::A), key(Key::Right) || key(Key::D));
    const float key_v = key_axis(key(Key::Down) || key(Key::S), key(Key::Up) || key(Key::W));
    // The sources are not added up. A stick at 0.5 against a left key gives -1; on equal strength
    // the stick beats the keys, and the keys beat the script.
    s.horizontal = stronger(stronger(stick_h, key_h), scripted_h_);
    s.vertical = stronger(stronger(stick_v, key_v), scripted_v_);

    // A tap that went down and up within one frame still counts as held for that frame.
    s.jump_held = jump_finger || jump_tapped_ || key(Key::Space) || scripted_jump_;
    // Compared with the previous closed frame, so a tap within one frame gives pressed in that
    // frame and, if nothing else holds jump, released in the next.
    s.jump_pressed = s.jump_held && !was_jump_held_;
    s.jump_released = !s.jump_held && was_jump_held_;
    was_jump_held_ = s.jump_held;

    state_ = std::move(s);
    return state_;
}

// The pointer leads into the finger list, so use it before the next pointer_down() or
// begin_frame(), which can move or remove entries.
const Vec2* VirtualStick::finger_position(int id) const {
    const Finger* f = find(id);
    return f && is_down(*f) ? &f->position : nullptr;
}

VirtualStick::Finger* VirtualStick::find(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

const VirtualStick::Finger* VirtualStick::find(int id) const {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

}  // namespace engine::input
