/*
 * Renders one frame through a temporary hidden window and GlRenderer, and optionally hands the
 * image to write_png; the first step that fails ends the chain.
 */
#include "engine/render/screenshot.hpp"

#include "engine/render/gl_renderer.hpp"
#include "engine/render/window.hpp"

namespace engine::render {

bool render_offscreen(const RenderFrame& frame, int width, int height, Image& out, std::string& error) {
    WindowOptions wo;
    wo.hidden = true;
    wo.width = 64;  // the frame goes to the renderer's own framebuffer, not the window
    wo.height = 64;
    wo.vsync = false;
    auto window = Window::open(wo, error);
    if (!window) return false;
    // Declared after window, so it is destroyed first, while the GL context still exists.
    auto renderer = GlRenderer::create({}, error);
    if (!renderer) return false;
    return renderer->read_pixels(frame, width, height, out, error);
}

bool save_screenshot(const RenderFrame& frame, int width, int height, const std::string& path, std::string& error) {
    Image image;
    return render_offscreen(frame, width, height, image, error) && write_png(image, path, error);
}

}  // namespace engine::render
