#pragma once
// The renderer interface the game talks to. Back ends: NullRenderer (headless runs,
// tests) and GlRenderer (SDL2 + OpenGL 3.3 core / OpenGL ES 3.0). Game code picks one at
// start-up and never asks which one it has.
#include <string>
#include <string_view>

#include "engine/render/image.hpp"
#include "engine/render/render_frame.hpp"

namespace engine::render {

// What the last rendered frame contained and cost.
struct FrameStats {
    int mesh_draws = 0;      // MeshDraw entries submitted
    int particle_draws = 0;
    int blob_shadow_draws = 0;
    int ui_items = 0;
    int text_items = 0;
    int draw_calls = 0;      // GPU draw calls issued (0 for the null renderer)
    int mesh_batches = 0;    // instanced batches the mesh draws were grouped into
    int low_detail_meshes = 0;  // round meshes drawn with the coarse level (small on screen)
    double cpu_ms = 0.0;     // time spent inside render() on the CPU
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws one frame into the current target (the window's back buffer) of width x height pixels.
    virtual void render(const RenderFrame& frame, int width, int height) = 0;

    // Renders `frame` offscreen at width x height and reads it back (rows top-down).
    virtual bool read_pixels(const RenderFrame& frame, int width, int height, Image& out, std::string& error) = 0;

    // Size in pixels that a UI text of this size would take (for layout).
    virtual Vec2 measure_text(std::string_view text, float pixel_size, bool bold) = 0;

    // Counts of the last render() or read_pixels().
    virtual const FrameStats& stats() const = 0;

    // Renders `frame` offscreen and writes it to a PNG file.
    bool save_screenshot(const RenderFrame& frame, int width, int height, const std::string& path,
                         std::string& error) {
        Image image;
        return read_pixels(frame, width, height, image, error) && write_png(image, path, error);
    }
};

// Counts what a frame contains; the draw/batch fields a GPU back end would fill stay 0.
FrameStats count_frame(const RenderFrame& frame);

}  // namespace engine::render
