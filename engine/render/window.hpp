#pragma once
// The game window: SDL2 window with an OpenGL context, vsync and plain input events.
//
// Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) the window sets
// SDL_VIDEODRIVER=offscreen before SDL starts, so SDL renders through EGL on Mesa's
// software rasteriser: screenshots and tests work with no X server. An SDL_VIDEODRIVER
// already in the environment is respected.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/input_events.hpp"

namespace engine::render {

struct WindowOptions {
    std::string title = "partyrun";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // for offscreen rendering (tests, screenshots)
    bool force_gles = false;  // skip desktop GL and ask for OpenGL ES 3.0 (checks the ES path)
};

class Window {
public:
    // Opens the window and makes its GL context current (3.3 core, else ES 3.0). Null with a reason on failure.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue into plain events (touch-emulated mouse events are dropped: touches arrive once).
    std::vector<InputEvent> poll_events();
    // Makes this window's GL context current again (when several windows exist).
    void make_current();
    // Reads the back buffer (what the next swap would show), rows top-down. Call before swap_buffers().
    bool read_back_buffer(Image& out, std::string& error);
    // Shows the frame drawn since the last call.
    void swap_buffers();
    // Size of the GL drawable in pixels (differs from the window size on high-DPI screens).
    int drawable_width() const;
    int drawable_height() const;
    // True when the context is OpenGL ES rather than desktop core.
    bool is_gles() const;
    // "offscreen", "x11", "wayland", ...
    std::string video_driver() const;

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Chooses the offscreen video driver when no display is available; returns the driver hint in force (may be empty).
std::string choose_video_driver();

}  // namespace engine::render
