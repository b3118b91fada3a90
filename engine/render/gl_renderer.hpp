#pragma once
// OpenGL back end (3.3 core, or ES 3.0 with the same shaders). Draws into its own
// multisampled framebuffer, then copies to the window or reads the pixels back.
#include <memory>
#include <string>

#include "engine/render/renderer.hpp"

namespace engine::render {

struct GlRendererOptions {
    std::string font_dir = "/usr/share/fonts/truetype/dejavu";  // Debian's fonts-dejavu-core
    int msaa_samples = 4;          // clamped to what the driver offers; 0 turns it off
    int shadow_map_size = 2048;    // texels per side of the sun's shadow map
    size_t text_cache_entries = 256;  // rasterised strings kept between frames
};

class GlRenderer final : public Renderer {
public:
    // Needs a current GL context (Window::open makes one) that outlives the renderer. Null with a reason on failure.
    static std::unique_ptr<GlRenderer> create(const GlRendererOptions& options, std::string& error);
    ~GlRenderer() override;

    // Draws the frame and copies it to the default framebuffer (the caller swaps buffers).
    void render(const RenderFrame& frame, int width, int height) override;
    // Draws the frame offscreen and reads it back; also reports GL errors raised while drawing.
    bool read_pixels(const RenderFrame& frame, int width, int height, Image& out, std::string& error) override;
    Vec2 measure_text(std::string_view text, float pixel_size, bool bold) override;
    const FrameStats& stats() const override;

    // Strings currently held in the text cache, and how many were rasterised so far.
    size_t cached_text_count() const;
    long text_rasterisations() const;
    // "OpenGL 4.5 (Core Profile) Mesa ..." or similar.
    std::string describe() const;

    struct Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
