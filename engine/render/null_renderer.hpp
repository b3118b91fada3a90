#pragma once
// Renderer that draws nothing: headless servers, simulations and tests swap it in.
#include "engine/render/renderer.hpp"

namespace engine::render {

class NullRenderer final : public Renderer {
public:
    // Counts the frame's contents.
    void render(const RenderFrame& frame, int width, int height) override;
    // Counts the frame and fails: there are no pixels without a GPU back end.
    bool read_pixels(const RenderFrame& frame, int width, int height, Image& out, std::string& error) override;
    // A fixed-width estimate (0.55 em per code point) so layout code still works headless.
    Vec2 measure_text(std::string_view text, float pixel_size, bool bold) override;
    const FrameStats& stats() const override { return stats_; }

    // Frames rendered so far.
    long frames() const { return frames_; }
    // Mesh draws summed over all frames.
    long total_mesh_draws() const { return total_mesh_draws_; }

private:
    FrameStats stats_;
    long frames_ = 0;
    long total_mesh_draws_ = 0;
};

}  // namespace engine::render
