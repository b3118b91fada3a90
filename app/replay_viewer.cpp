// The replay viewer: the recorded round in a window at 0.25x to 4x, pausable,
// seen through the game's own camera (follow) or a free camera. The viewer only
// draws: it never touches the replayed world, so what it shows is the recording.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/replay_command.hpp"
#include "app/replay_player.hpp"
#include "app/window_play.hpp"
#include "engine/input/input_service.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/render/window.hpp"
#include "engine/runtime/runtime.hpp"

namespace app {

namespace {

using engine::render::InputEventType;
using engine::render::Key;

// Keys 1 to 5 index this table, and view_replay() looks up the requested speed in it by exact
// value.
constexpr float speeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
constexpr double before_moment = 8, after_moment = 2;  // the "how it ended" window, game seconds

// A camera the viewer flies: WASD along the view, Up/Down arrows rise and sink,
// Left/Right arrows turn, a mouse drag looks around.
struct FreeCamera {
    engine::Vec3 position;
    float yaw = 0, pitch = 15;
    bool keys[6] = {};  // W A S D Up Down
    bool turn_left = false, turn_right = false;
    bool dragging = false;
    engine::Vec2 last_mouse;

    // Takes over position and direction and drops any roll. Angles above 180 become negative, so a
    // pitch of 350 turns into -10 and fits the range the mouse drag clamps to.
    void take(const engine::render::Camera& c) {
        position = c.position;
        engine::Vec3 e = c.rotation.euler_angles();
        pitch = e.x > 180 ? e.x - 360 : e.x;
        yaw = e.y;
    }
    engine::Quat rotation() const { return engine::Quat::euler(pitch, yaw, 0); }
    // Uses real time, so the camera also flies while the replay is paused. Opposite keys cancel
    // out. At 1/60 s a held key moves it a third of a unit and an arrow turns it 1.5 degrees; the
    // turn affects movement from the next call on.
    void move(float real_dt) {
        const float speed = 20, turn = 90;
        engine::Quat r = rotation();
        engine::Vec3 f = r * engine::Vec3::forward(), right = r * engine::Vec3::right();
        engine::Vec3 v = f * float(keys[0] - keys[2]) + right * float(keys[3] - keys[1]) +
                         engine::Vec3::up() * float(keys[4] - keys[5]);
        position = position + v * (speed * real_dt);
        yaw += turn * real_dt * float(turn_right - turn_left);
    }
    // Also called while following, so a key already held takes effect as soon as the free camera
    // is switched on.
    void key(Key k, bool down) {
        switch (k) {
            case Key::W: keys[0] = down; break;
            case Key::A: keys[1] = down; break;
            case Key::S: keys[2] = down; break;
            case Key::D: keys[3] = down; break;
            case Key::Up: keys[4] = down; break;
            case Key::Down: keys[5] = down; break;
            case Key::Left: turn_left = down; break;
            case Key::Right: turn_right = down; break;
            default: break;
        }
    }
};

struct ViewState {
    bool quit = false, paused = false, free_camera = false;
    // An index into speeds, not a factor; 2 is normal speed.
    int speed = 2;
};

void print_state(const ViewState& s) {
    std::printf("replay: %s, %gx, %s camera\n", s.paused ? "paused" : "playing", double(speeds[s.speed]),
                s.free_camera ? "free" : "follow");
    // Shows the line at once even when the output is a pipe, which is normally buffered.
    std::fflush(stdout);
}

// Window events steer the viewer; none reach the replayed world.
void handle_events(engine::render::Window& window, ViewState& s, FreeCamera& cam, const engine::render::Camera& now) {
    for (const auto& e : window.poll_events()) {
        switch (e.type) {
            case InputEventType::Quit: s.quit = true; break;
            case InputEventType::KeyDown:
                // Without this, holding Space would keep flipping the pause.
                if (e.repeat) break;
                if (e.key == Key::Escape) s.quit = true;
                else if (e.key == Key::Space) s.paused = !s.paused, print_state(s);
                else if (e.key >= Key::Digit1 && e.key <= Key::Digit5) {
                    // Relies on the digit keys having consecutive values: Digit3 gives index 2,
                    // which is 1x.
                    s.speed = int(e.key) - int(Key::Digit1);
                    print_state(s);
                } else if (e.keycode == 'c') {
                    s.free_camera = !s.free_camera;
                    if (s.free_camera) cam.take(now);
                    print_state(s);
                } else cam.key(e.key, true);
                break;
            case InputEventType::KeyUp: cam.key(e.key, false); break;
            case InputEventType::MouseDown:
                cam.dragging = e.mouse_button == 1;
                cam.last_mouse = e.position;
                break;
            case InputEventType::MouseUp: cam.dragging = false; break;
            case InputEventType::MouseMove:
                if (cam.dragging && s.free_camera) {
                    // A quarter degree per pixel, so a drag of 100 pixels turns 25 degrees. Pitch
                    // stops short of straight up or down.
                    cam.yaw += (e.position.x - cam.last_mouse.x) * 0.25f;
                    cam.pitch = std::clamp(cam.pitch + (e.position.y - cam.last_mouse.y) * 0.25f, -85.0f, 85.0f);
                }
                // Updated without a drag as well, so switching cameras in mid-drag does not make
                // the view jump.
                cam.last_mouse = e.position;
                break;
            default: break;
        }
    }
}

}  // namespace

// Runs the replay unseen up to the starting moment, then steps and draws it until the user quits
// or, with options.ending, the end is reached. Returns 1 when a step fails or no window opens.
int view_replay(ReplayPlayer& player, const ReplayOptions& options) {
    const ReplayHeader& h = player.header();
    engine::World& w = player.world();
    // Up to where the viewer starts, the run goes as fast as it can, unseen.
    double from_time = options.ending ? h.decided_time - before_moment : h.start_time;
    // With the decision at 40 s the window is 32 to 42 s. Without options.ending the limit is out
    // of reach and only done() ends playback.
    double to_time = options.ending ? h.decided_time + after_moment : 1e300;
    // Both conditions must be met, so a decision 5 s into the round still starts at round_start
    // and not in the scene before it.
    while (!player.done() && (w.time().frame < h.round_start || w.time().time < from_time))
        if (!player.step()) return 1;
    engine::Vec2 screen{1280, 720};
    if (auto* in = w.service<engine::InputService>()) screen = in->screen_size();
    auto window = open_game_window(player.runtime(), "partyrun replay", int(screen.x), int(screen.y), false);
    if (!window) return 1;
    auto* rs = w.service<engine::RenderService>();
    rs->set_build_frames(false);  // the viewer draws, with its own camera when free

    ViewState s;
    s.speed = int(std::find(std::begin(speeds), std::end(speeds), options.speed) - std::begin(speeds));
    // A speed that is not in the table gives index 5, one past the end, and falls back to 1x.
    if (s.speed >= 5) s.speed = 2;
    print_state(s);
    FreeCamera cam;
    engine::render::RenderFrame frame;
    using clock = std::chrono::steady_clock;
    // Started after the fast-forward, whose duration would otherwise count as playing time.
    auto last = clock::now();
    double owed = 0;  // game-loop seconds due at the chosen speed
    bool over = false;
    while (!s.quit) {
        handle_events(*window, s, cam, frame.camera);
        auto now = clock::now();
        float real_dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!s.paused && !over) {
            // At 4x, a drawn frame of 1/60 s owes four steps of that length; at 0.25x, one step
            // comes due every fourth drawn frame. The cap of 0.5 s makes a slow machine fall
            // behind instead of piling up steps.
            owed = std::min(owed + real_dt * speeds[s.speed], 0.5);
            while (owed >= player.next_delta() && !over) {
                owed -= player.next_delta();
                if (!player.step()) return 1;
                // Once over, stepping stops but drawing goes on, so the last picture stays and the
                // free camera can still move.
                over = player.done() || w.time().time > to_time;
            }
            if (over) std::printf("replay: the end (Escape closes)\n");
        }
        if (s.free_camera) cam.move(real_dt);
        rs->build_frame(w, frame);
        if (s.free_camera) {
            // Only the built frame is changed, after build_frame() has filled in the game's
            // camera.
            frame.camera.position = cam.position;
            frame.camera.rotation = cam.rotation();
        }
        rs->renderer().render(frame, int(rs->screen_size().x), int(rs->screen_size().y));
        window->swap_buffers();
        if (over && options.ending) s.quit = true;
    }
    return 0;
}

}  // namespace app
