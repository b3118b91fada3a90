/*
 * Runs the game in real time inside a window. Opening the window gives the world's render service
 * an OpenGL renderer and a present callback, and closing it takes both away again. The frame loop
 * then feeds window events to the input service, steps the world by the measured time and calls
 * the optional hooks around that step. Recording and the replay offer are attached purely through
 * these hooks, so the loop itself knows nothing of them.
 */
#include "app/window_play.hpp"

#include "app/replay_recorder.hpp"
#include "app/watch_offer.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/input/input_service.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/ui_service.hpp"

namespace app {

using engine::render::InputEventType;

// Looks just at the environment and opens no connection; a variable set to an empty string counts
// as unset.
bool display_available() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// Keys outside this list give nullopt, which feed_events drops.
static std::optional<engine::input::Key> stick_key(engine::render::Key k) {
    using R = engine::render::Key;
    using S = engine::input::Key;
    switch (k) {
        case R::Up: return S::Up;
        case R::Down: return S::Down;
        case R::Left: return S::Left;
        case R::Right: return S::Right;
        case R::W: return S::W;
        case R::A: return S::A;
        case R::S: return S::S;
        case R::D: return S::D;
        case R::Space: return S::Space;
        default: return std::nullopt;
    }
}

// Fingers get ids of their own above the mouse's.
static int finger(const engine::render::InputEvent& e) { return int(e.finger_id % 1000000) + 1; }

// Each service is optional here; one the world does not have is skipped.
void resize_screen(engine::World& w, int width, int height) {
    if (auto* rs = w.service<engine::RenderService>()) rs->set_screen_size(width, height);
    if (auto* in = w.service<engine::InputService>()) in->set_screen_size(float(width), float(height));
    if (auto* ui = w.service<engine::UiService>()) ui->set_screen_size({float(width), float(height)});
}

// Feeds one frame's window events; false when the player closed the window.
static bool feed_events(engine::render::Window& window, engine::World& w) {
    auto* in = w.service<engine::InputService>();
    using engine::PointerPhase;
    // A quit or Escape returns at once, so the rest of that batch of events is not fed.
    for (const auto& e : window.poll_events()) {
        switch (e.type) {
            case InputEventType::Quit: return false;
            case InputEventType::KeyDown:
            case InputEventType::KeyUp:
                if (e.type == InputEventType::KeyDown && e.key == engine::render::Key::Escape) return false;
                // Repeats from a held key are dropped, so the input service gets one down and one
                // up per press.
                if (auto k = stick_key(e.key); k && !e.repeat) in->feed_key(*k, e.type == InputEventType::KeyDown);
                break;
            case InputEventType::MouseDown:
                if (e.mouse_button == 1) in->feed_pointer(engine::input::kMouseFinger, e.position, PointerPhase::Down);
                break;
            case InputEventType::MouseMove:
                // Moves are passed on whether or not a button is held; just presses and releases
                // are limited to button 1.
                in->feed_pointer(engine::input::kMouseFinger, e.position, PointerPhase::Move);
                break;
            case InputEventType::MouseUp:
                if (e.mouse_button == 1) in->feed_pointer(engine::input::kMouseFinger, e.position, PointerPhase::Up);
                break;
            case InputEventType::FingerDown: in->feed_pointer(finger(e), e.position, PointerPhase::Down); break;
            case InputEventType::FingerMove: in->feed_pointer(finger(e), e.position, PointerPhase::Move); break;
            case InputEventType::FingerUp: in->feed_pointer(finger(e), e.position, PointerPhase::Up); break;
            case InputEventType::Resized: resize_screen(w, e.width, e.height); break;
        }
    }
    return true;
}

// The present callback holds a bare pointer to this window, so it is cleared before the window is
// deleted. The runtime is reached through a pointer and therefore has to outlive the window.
void GameWindowCloser::operator()(engine::render::Window* window) const {
    if (runtime)
        if (auto* rs = runtime->world().service<engine::RenderService>()) {
            rs->set_present(nullptr);
            rs->swap_renderer(std::make_unique<engine::render::NullRenderer>());
        }
    delete window;
}

GameWindow open_game_window(engine::Runtime& runtime, const std::string& title, int width, int height,
                            bool resizable) {
    std::string error;
    engine::render::WindowOptions wo;
    wo.title = title;
    wo.width = width;
    wo.height = height;
    wo.resizable = resizable;
    // From here the closer owns the window, so the early return below also closes it properly. A
    // unique_ptr does not call its deleter on null, so a failed open is fine as well.
    GameWindow window(engine::render::Window::open(wo, error).release(), GameWindowCloser{&runtime});
    std::unique_ptr<engine::render::GlRenderer> gl;
    if (window) gl = engine::render::GlRenderer::create({}, error);
    if (!gl) {
        std::fprintf(stderr, "partyrun: cannot start OpenGL: %s\n", error.c_str());
        return nullptr;
    }
    engine::World& w = runtime.world();
    auto* rs = w.service<engine::RenderService>();
    rs->swap_renderer(std::move(gl));
    rs->set_present([win = window.get()] { win->swap_buffers(); });
    // Uses the measured drawable size, which can differ from the size asked for, for example on a
    // high-density display.
    resize_screen(w, window->drawable_width(), window->drawable_height());
    return window;
}

// The order within a frame is events, keep_going, before_frame, clock reading, about_to_run, the
// world's step, error check, after_frame. An empty hook is skipped, and a world error ends the
// loop with status 1 before after_frame is called.
int run_window_frames(engine::Runtime& runtime, engine::render::Window& window, const FrameHooks& hooks) {
    engine::World& w = runtime.world();
    // Wall-clock deltas belong to this loop only; the simulation sees them as the frame delta.
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (feed_events(window, w)) {
        if (hooks.keep_going && !hooks.keep_going()) break;
        if (hooks.before_frame) hooks.before_frame();
        // Read after before_frame, so time spent in that hook counts towards this frame's delta.
        auto now = clock::now();
        float u = std::chrono::duration<float>(now - last).count();
        last = now;
        if (hooks.about_to_run) hooks.about_to_run(u);
        w.frame(u);
        if (!w.error().empty()) {
            std::fprintf(stderr, "partyrun: %s\n", w.error().c_str());
            return 1;
        }
        // A true result means the game stood still. Restarting the clock keeps, say, 20 seconds in
        // the viewer from arriving as one 20-second step.
        if (hooks.after_frame && hooks.after_frame()) last = clock::now();
    }
    return 0;
}

int play_in_window(engine::Runtime& runtime, RoundRecorder* recorder, const char* argv0) {
    auto window = open_game_window(runtime, "partyrun");
    if (!window) return 1;
    std::string error;
    if (!runtime.start_scene(0, error)) {
        std::fprintf(stderr, "partyrun: %s\n", error.c_str());
        return 1;
    }
    FrameHooks hooks;
    // Declared after the window it refers to, so it is destroyed first. The hook below captures it
    // by reference, which holds because the frame loop returns before this scope ends.
    std::unique_ptr<WatchOffer> offer;
    if (recorder) {
        offer = std::make_unique<WatchOffer>(runtime, *window, *recorder, argv0);
        hooks.about_to_run = [recorder](float u) { recorder->before_frame(u); };
        hooks.after_frame = [recorder, &offer] {
            // The recorder goes first, so the offer sees the recorder's state as of this frame.
            recorder->after_frame();
            return offer->after_frame();
        };
    }
    return run_window_frames(runtime, *window, hooks);
}

}  // namespace app
