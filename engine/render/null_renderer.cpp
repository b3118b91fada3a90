/*
 * Stands in for a GPU back end by counting: render() passes the frame to count_frame and keeps the
 * result as the latest stats plus running totals, while text sizes come from arithmetic.
 */
#include "engine/render/null_renderer.hpp"

#include <variant>

namespace engine::render {

FrameStats count_frame(const RenderFrame& frame) {
    FrameStats s;
    s.mesh_draws = static_cast<int>(frame.meshes.size());
    s.particle_draws = static_cast<int>(frame.particles.size());
    s.blob_shadow_draws = static_cast<int>(frame.blob_shadows.size());
    s.ui_items = static_cast<int>(frame.ui.size());
    for (const UiItem& item : frame.ui)
        if (std::holds_alternative<UiText>(item)) ++s.text_items;
    return s;
}

void NullRenderer::render(const RenderFrame& frame, int, int) {
    stats_ = count_frame(frame);
    ++frames_;
    total_mesh_draws_ += stats_.mesh_draws;
}

bool NullRenderer::read_pixels(const RenderFrame& frame, int width, int height, Image& out, std::string& error) {
    // Runs before the failure is reported, so stats() and the totals include this frame too.
    render(frame, width, height);
    out = Image{};
    error = "NullRenderer has no pixels to read";
    return false;
}

Vec2 NullRenderer::measure_text(std::string_view text, float pixel_size, bool) {
    int code_points = 0;
    // "Héllo" is 6 bytes but 5 code points, so at 20 px it measures 55 x 23.4.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++code_points;  // skip UTF-8 continuation bytes
    return {code_points * pixel_size * 0.55f, text.empty() ? 0.0f : pixel_size * 1.17f};
}

}  // namespace engine::render
