// The headless back end: same calls as the GPU renderer, counts instead of pixels.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/null_renderer.hpp"

namespace {
using namespace engine;
using namespace engine::render;

// A blob shadow and a UI rectangle are always included, so the number of UI items is texts + 1.
RenderFrame frame_with(int meshes, int particles, int texts) {
    RenderFrame f;
    for (int i = 0; i < meshes; ++i) f.meshes.push_back({});
    for (int i = 0; i < particles; ++i) f.particles.push_back({});
    f.blob_shadows.push_back({});
    f.add(UiRect{});
    for (int i = 0; i < texts; ++i) {
        UiText t;
        t.text = "x";
        f.add(t);
    }
    return f;
}

TEST(NullRenderer, CountsEachFrameAndTotals) {
    NullRenderer nr;
    // The concrete object stays in reach because frames() and the running total are read from it
    // below.
    Renderer& r = nr;  // game code only holds the interface
    r.render(frame_with(3, 2, 1), 640, 360);
    EXPECT_EQ(r.stats().mesh_draws, 3);
    EXPECT_EQ(r.stats().particle_draws, 2);
    EXPECT_EQ(r.stats().blob_shadow_draws, 1);
    // The rectangle and the text both count as UI items; the text is counted again on its own
    // below.
    EXPECT_EQ(r.stats().ui_items, 2);
    EXPECT_EQ(r.stats().text_items, 1);
    // Nothing is sent to a GPU, so this stays 0 although objects were counted.
    EXPECT_EQ(r.stats().draw_calls, 0);
    r.render(frame_with(5, 0, 0), 640, 360);
    EXPECT_EQ(r.stats().mesh_draws, 5) << "stats describe the last frame only";
    EXPECT_EQ(r.stats().text_items, 0);
    EXPECT_EQ(nr.frames(), 2);
    EXPECT_EQ(nr.total_mesh_draws(), 8);
}

TEST(NullRenderer, ScreenshotFailsWithAReasonAndWritesNothing) {
    NullRenderer r;
    std::string error;
    const std::string path = ::testing::TempDir() + "null_renderer_shot.png";
    // A file left by an earlier run would make the check below fail even if nothing was written
    // now.
    std::remove(path.c_str());
    EXPECT_FALSE(r.save_screenshot(frame_with(1, 0, 0), 64, 64, path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
    EXPECT_EQ(r.frames(), 1) << "the frame is still counted";
}

TEST(NullRenderer, MeasuresTextByCodePointsNotBytes) {
    NullRenderer r;
    Vec2 ascii = r.measure_text("abc", 20, false);
    Vec2 accented = r.measure_text("\xC3\xA9\xC3\xA9\xC3\xA9", 20, false);  // three e-acute, six bytes
    EXPECT_GT(ascii.x, 0);
    EXPECT_FLOAT_EQ(accented.x, ascii.x);
    // Width must grow in proportion to the font size: twice the size, twice the width.
    EXPECT_FLOAT_EQ(r.measure_text("abc", 40, false).x, ascii.x * 2);
    // An empty string has no height either, not even that of a blank line.
    EXPECT_EQ(r.measure_text("", 20, false).y, 0.0f);
}

}  // namespace
