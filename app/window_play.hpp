#pragma once
// Playing in a window: real-time frames, window input fed to the stick layer,
// the OpenGL renderer drawing every frame.
namespace engine {
class Runtime;
}

namespace app {

// True when a window can be opened (an X or Wayland display is set).
bool display_available();

// Runs the game from the main menu until the window is closed (or Escape is pressed).
// Returns a process exit status; one clear line on standard error when OpenGL cannot start.
int play_in_window(engine::Runtime& runtime);

}  // namespace app
