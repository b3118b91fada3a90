/*
 * Opens an SDL window with a GL context, turns SDL events into InputEvents and copies the back
 * buffer into an Image. Window::open runs a fixed sequence: choose a video driver, start the SDL
 * subsystems, try desktop GL and then GLES, make the context current, set the swap interval. What
 * it acquires sits in Impl, whose destructor undoes it after a failed open as well as at normal
 * shutdown. Event positions and resize sizes are in drawable pixels, which can differ from SDL's
 * window units on high-DPI screens.
 */
#include "engine/render/window.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace engine::render {

// Create one only after SDL_InitSubSystem has succeeded, because the destructor quits those
// subsystems unconditionally. The context goes before its window, and null members are skipped, so
// a half-finished open cleans up too.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// Returns the driver name, or an empty string to leave the choice to SDL. A non-empty
// SDL_VIDEODRIVER wins. SDL reads the variable at video init, so this has to run first.
std::string choose_video_driver() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && *forced) return forced;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl)) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return "offscreen";
    }
    return "";
}

namespace {

}  // namespace

Key key_from_keycode(std::int32_t k) {
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // Android back button
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
        default: break;
    }
    // SDL's digit keycodes are consecutive, so SDLK_7 gives Digit0 + 7; Key must keep its ten
    // digits in order too.
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    return Key::Unknown;
}

namespace {

// Returns null with no window left behind on failure, so open() can call it again for the other
// profile.
SDL_Window* create_with_context(const WindowOptions& o, bool gles, SDL_GLContext& ctx) {
    // Attributes persist between calls, so those of an earlier attempt are cleared; the new ones
    // must be set before SDL_CreateWindow to take effect.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                     o.height, flags);
    if (!w) return nullptr;
    ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        SDL_DestroyWindow(w);
        return nullptr;
    }
    return w;
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    choose_video_driver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video init failed: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!options.force_gles) impl->window = create_with_context(options, false, impl->context);
    if (!impl->window) {
        // Saved now because the GLES attempt can overwrite SDL's error text.
        std::string core_error = options.force_gles ? "not tried" : SDL_GetError();
        impl->window = create_with_context(options, true, impl->context);
        impl->gles = true;
        if (!impl->window) {
            error = "no OpenGL 3.3 core context (" + core_error + ") and no OpenGL ES 3.0 context (" +
                    SDL_GetError() + ")";
            return nullptr;  // Impl's destructor releases the subsystem
        }
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Adaptive vsync first, plain vsync otherwise; the offscreen driver refuses both, which is fine.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Drains the SDL queue. Inside the switch, break keeps the event, while continue skips the
// push_back and moves on to the next one.
std::vector<InputEvent> Window::poll_events() {
    std::vector<InputEvent> out;
    int win_w = 1, win_h = 1;
    SDL_GetWindowSize(impl_->window, &win_w, &win_h);
    // Mouse coordinates come in window units: an 800-wide window with a 1600-wide drawable gives
    // sx = 2, so x = 100 becomes 200. The guard avoids dividing by zero.
    const float sx = float(drawable_width()) / float(win_w > 0 ? win_w : 1);
    const float sy = float(drawable_height()) / float(win_h > 0 ? win_h : 1);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT: ev.type = InputEventType::Quit; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                ev.keycode = e.key.keysym.sym;
                ev.key = key_from_keycode(e.key.keysym.sym);
                ev.repeat = e.key.repeat != 0;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also synthesises mouse events from touches; they are dropped because the
                // finger events already report the same touch.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
                ev.mouse_button = e.button.button;
                ev.position = {e.button.x * sx, e.button.y * sy};
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = InputEventType::MouseMove;
                ev.position = {e.motion.x * sx, e.motion.y * sy};
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.type = e.type == SDL_FINGERDOWN   ? InputEventType::FingerDown
                          : e.type == SDL_FINGERUP ? InputEventType::FingerUp
                                                   : InputEventType::FingerMove;
                ev.finger_id = e.tfinger.fingerId;
                ev.normalized = {e.tfinger.x, e.tfinger.y};
                // Finger coordinates are fractions of the window, so they scale by the drawable
                // size directly: 0.5 of 1600 is 800.
                ev.position = {e.tfinger.x * drawable_width(), e.tfinger.y * drawable_height()};
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                ev.type = InputEventType::Resized;
                ev.width = drawable_width();
                ev.height = drawable_height();
                break;
            default: continue;
        }
        out.push_back(ev);
    }
    return out;
}

void Window::make_current() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

// Call before swap_buffers(), since a swap leaves the back buffer's contents undefined.
// Framebuffer 0 stays bound afterwards, and without a drawable area out is left untouched.
bool Window::read_back_buffer(Image& out, std::string& error) {
    const int w = drawable_width(), h = drawable_height();
    if (w <= 0 || h <= 0) {
        error = "window has no drawable area";
        return false;
    }
    make_current();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    // Rows in out.rgba have no padding: at alignment 8, a 3-pixel row of 12 bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "reading the back buffer failed (GL error " + std::to_string(e) + ")";
        return false;
    }
    // GL's first row is the bottom one.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in: with h = 5, rows 0 and 4, then 1 and 3, trade places and row
    // 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        std::memcpy(tmp.data(), &out.rgba[y * row], row);
        std::memcpy(&out.rgba[y * row], &out.rgba[(h - 1 - y) * row], row);
        std::memcpy(&out.rgba[(h - 1 - y) * row], tmp.data(), row);
    }
    return true;
}

void Window::swap_buffers() { SDL_GL_SwapWindow(impl_->window); }

int Window::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

bool Window::is_gles() const { return impl_->gles; }

std::string Window::video_driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// The table is indexed by the enum value, so its order must follow Key; values past its end give
// "Unknown".
const char* key_name(Key key) {
    static const char* const names[] = {"Unknown", "Up", "Down", "Left", "Right", "W", "A", "S", "D",
                                        "Space", "Escape", "Enter", "Tab", "Backspace", "Shift",
                                        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    auto i = static_cast<size_t>(key);
    return i < sizeof names / sizeof names[0] ? names[i] : "Unknown";
}

}  // namespace engine::render
