#pragma once
// The on-screen stick and jump button, without any drawing: fed pointer and key
// events, it produces the frame's InputState. Between begin_frame() and end_frame()
// the platform layer (or a script) delivers this frame's events.
#include <array>
#include <vector>

#include "engine/input/input_state.hpp"

namespace engine::input {

// An axis-aligned screen rectangle in pixels (origin top-left, y down).
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    // Left and top edges inside, right and bottom outside.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// The player's comfort choices for the stick: its size, dead zone and side.
struct StickComfort {
    float size = 1;          // radius as a share of the usual one (0.6 to 1.6 in the menu)
    float dead_zone = 0.1f;  // share of the radius that reads 0
    bool left_handed = false;  // stick on the right, jump button at the bottom left
    bool operator==(const StickComfort&) const = default;
};

// Where the stick and button live and how the stick reads.
struct StickLayout {
    ScreenRect stick_zone;    // a finger going down here becomes the stick, centred where it landed
    float radius = 100;       // pixels of finger travel for full deflection
    float dead_zone = 0.1f;   // deflections shorter than this fraction of the radius read 0
    ScreenRect jump_button;

    // Stick zone over the bottom-left of the screen, jump button at the bottom right
    // (mirrored for the left-handed layout).
    static StickLayout for_screen(float width, float height, const StickComfort& comfort = {});
};

// What each keyboard key does, for showing the bindings: {"Left / A", "steer left"}, ...
struct KeyBinding {
    const char* keys;
    const char* action;
};
const std::vector<KeyBinding>& keyboard_bindings();

// Keyboard keys the stick layer reads: arrows and WASD steer, Space jumps.
enum class Key : unsigned char { Left, Right, Up, Down, A, D, W, S, Space };
inline constexpr int kKeyCount = 9;

// The mouse is reported as this finger.
inline constexpr int kMouseFinger = 0;

// Turns pointer and key events into stick axes, the jump button and touch phases.
class VirtualStick {
public:
    // Starts with no fingers and no keys down.
    explicit VirtualStick(StickLayout layout = StickLayout::for_screen(1280, 720));

    // New layout (screen resize); a finger already on the stick keeps its centre.
    void set_layout(const StickLayout& layout) { layout_ = layout; }
    const StickLayout& layout() const { return layout_; }

    // Opens a frame: drops fingers reported as ended, marks the rest stationary.
    void begin_frame();

    // A finger (or the mouse, as kMouseFinger) touched the screen.
    void pointer_down(int id, Vec2 position);
    // A finger moved; moves of fingers that are not down (a hovering mouse) are ignored.
    void pointer_move(int id, Vec2 position);
    // A finger lifted at `position`.
    void pointer_up(int id, Vec2 position);
    // A finger lifted where it last was.
    void pointer_up(int id);
    // The system took a finger away.
    void pointer_cancel(int id);
    // Focus lost: every finger canceled, every key released.
    void cancel_all();

    // Keyboard state: a key stays down until set up again (or cancel_all).
    void set_key(Key key, bool down);
    // Axis and button values held by a script until changed; combined like the keyboard.
    void set_scripted_axis(Axis axis, float value);
    void set_scripted_button(Button button, bool down);

    // Closes the frame and computes its snapshot.
    const InputState& end_frame();
    // The snapshot of the last closed frame.
    const InputState& state() const { return state_; }

    // Where finger `id` is now, if it is down.
    const Vec2* finger_position(int id) const;

private:
    enum class Role : unsigned char { None, Stick, Jump };
    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 frame_start;  // position when this frame opened (or where it went down)
        TouchPhase phase = TouchPhase::Began;
        Role role = Role::None;
    };

    Finger* find(int id);
    const Finger* find(int id) const;
    bool is_down(const Finger& f) const { return f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled; }
    void lift(Finger& f, TouchPhase phase);
    bool key(Key k) const { return keys_[static_cast<std::size_t>(k)]; }

    StickLayout layout_;
    std::vector<Finger> fingers_;  // in touch-down order
    std::array<bool, kKeyCount> keys_{};
    Vec2 stick_centre_;
    float scripted_h_ = 0, scripted_v_ = 0;
    bool scripted_jump_ = false;
    bool jump_tapped_ = false;  // the jump button went down this frame, even if already lifted
    bool was_jump_held_ = false;
    InputState state_;
};

}  // namespace engine::input
