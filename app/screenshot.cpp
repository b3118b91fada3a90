/*
 * Turns a prepared runtime into one PNG and parses the picture size for it. The options are
 * checked first, then a hidden window and its renderer are made, the world is stepped in fixed
 * frames, and a single frame is built and saved. Bad options return 2, later failures 1. Screen
 * sizes go to the services before the first step, because layout during the simulation depends on
 * them.
 */
#include "app/screenshot.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/input/input_service.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/ui_service.hpp"

namespace app {

bool parse_screenshot_size(const std::string& text, int& width, int& height) {
    // The first x splits the text, so "1280x720x2" leaves "720x2" as the height and is refused:
    // the number must use up its whole part. An empty part or one too big for an int fails as
    // well.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto read = [](const char* b, const char* e, int& out) {
        auto [p, ec] = std::from_chars(b, e, out);
        return ec == std::errc() && p == e && out >= 16 && out <= 8192;
    };
    // Both numbers go into locals first, so a refused text leaves the caller's width and height
    // untouched.
    int w = 0, h = 0;
    if (!read(text.data(), text.data() + x, w) || !read(text.data() + x + 1, text.data() + text.size(), h))
        return false;
    width = w;
    height = h;
    return true;
}

int screenshot_command(engine::Runtime& runtime, const ScreenshotOptions& o) {
    if (o.out_file.empty()) {
        std::fprintf(stderr, "partyrun screenshot: give --out FILE.png\n");
        return 2;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(o.at_seconds >= 0)) {
        std::fprintf(stderr, "partyrun screenshot: --at must be 0 or more seconds\n");
        return 2;
    }
    // Start OpenGL first so a machine without it fails at once, not after the simulation.
    std::string error;
    engine::render::WindowOptions wo;
    wo.title = "partyrun screenshot";
    wo.width = o.width;
    wo.height = o.height;
    wo.hidden = true;
    wo.vsync = false;
    wo.resizable = false;
    auto window = engine::render::Window::open(wo, error);
    std::unique_ptr<engine::render::GlRenderer> gl;
    // Without a window gl stays null, so the one test below covers both steps and error holds the
    // reason of the one that failed.
    if (window) gl = engine::render::GlRenderer::create({}, error);
    if (!gl) {
        std::fprintf(stderr, "partyrun screenshot: cannot start OpenGL: %s\n", error.c_str());
        return 1;
    }

    engine::World& world = runtime.world();
    // The picture's layout (UI, stick) is made for the picture's size from the first frame on.
    engine::RenderService* render = world.service<engine::RenderService>();
    // Owns the service when the world has none. render then points into it, so it has to live
    // until the frame is built.
    std::unique_ptr<engine::RenderService> own_render;
    if (!render) {
        own_render = engine::make_render_service(world, nullptr);
        render = own_render.get();
    }
    render->set_build_frames(false);  // the simulation draws nothing
    render->set_screen_size(o.width, o.height);
    if (auto* ui = world.service<engine::UiService>()) ui->set_screen_size({float(o.width), float(o.height)});
    if (auto* in = world.service<engine::InputService>()) in->set_screen_size(float(o.width), float(o.height));

    const float dt = 1.0f / 60.0f;
    // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1, and 0.005 s gives 0 and
    // takes the branch below.
    long frames = std::lround(double(o.at_seconds) * 60.0);
    // At 0 seconds no frame runs; the scene is still loaded so there is something to see.
    if (frames == 0 && !world.perform_pending_load()) {
        std::fprintf(stderr, "partyrun: %s\n", world.error().c_str());
        return 1;
    }
    for (long i = 0; i < frames; ++i) {
        world.frame(dt);
        if (!world.error().empty()) {
            std::fprintf(stderr, "partyrun: %s\n", world.error().c_str());
            return 1;
        }
    }

    engine::render::RenderFrame frame;
    render->build_frame(world, frame);
    if (o.require_content && frame.meshes.empty() && frame.ui.empty()) {
        std::fprintf(stderr, "partyrun screenshot: scene %d shows nothing but the sky after %.2f s\n",
                     world.active_scene_index(), double(o.at_seconds));
        return 1;
    }
    if (!gl->save_screenshot(frame, o.width, o.height, o.out_file, error)) {
        std::fprintf(stderr, "partyrun screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("partyrun screenshot: %s (%dx%d, %.2f s, %zu meshes, %zu UI items)\n", o.out_file.c_str(), o.width,
                o.height, double(o.at_seconds), frame.meshes.size(), frame.ui.size());
    return 0;
}

}  // namespace app
