#pragma once
// Playing in a window: real-time frames, window input fed to the stick layer,
// the OpenGL renderer drawing every frame.
#include <memory>
#include <string>

#include "app/frame_loop.hpp"

namespace engine {
class Runtime;
class World;
namespace render {
class Window;
}
}  // namespace engine

namespace app {

class RoundRecorder;

// True when a window can be opened (an X or Wayland display is set).
bool display_available();

// Closes a game window: the runtime gets the null renderer back first, while the window's
// OpenGL context still exists for the GL renderer to release what it holds.
struct GameWindowCloser {
    engine::Runtime* runtime = nullptr;
    void operator()(engine::render::Window* window) const;
};
using GameWindow = std::unique_ptr<engine::render::Window, GameWindowCloser>;

// Opens a window and hands the runtime an OpenGL renderer drawing into it; null with one
// clear line on standard error when the window or OpenGL cannot start.
GameWindow open_game_window(engine::Runtime& runtime, const std::string& title, int width = 1280, int height = 720,
                            bool resizable = true);

// Lays the renderer, the stick and the UI out for a drawable of that size.
void resize_screen(engine::World& w, int width, int height);

// Runs real-time frames until the window is closed, Escape is pressed or keep_going says
// so. Returns a process exit status.
int run_window_frames(engine::Runtime& runtime, engine::render::Window& window, const FrameHooks& hooks);

// Runs the game from the main menu until the window is closed (or Escape is pressed),
// recording every round into `recorder` when given. Returns a process exit status.
int play_in_window(engine::Runtime& runtime, RoundRecorder* recorder, const char* argv0);

}  // namespace app
