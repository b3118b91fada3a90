// The screenshot command on a small scene: boxes, a runner made of primitives and a text
// label must show up as pixels. Skips when no OpenGL context can be made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/screenshot.hpp"
#include "engine/input/input_service.hpp"
#include "engine/render/camera_math.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/window.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/ui_service.hpp"

namespace {

namespace fs = std::filesystem;
namespace r = engine::render;

// The checks depend on this layout. The floor's top is at y = 0 and both 1.5 m boxes stand on it,
// left and right of the runner. The line from the camera to the body's centre passes the glasses
// at a height of about 1.2, below their lower edge at 1.33, so yellow skin is sampled there.
// Object names serve as lookup paths and material names refer to the materials.json that SetUp
// writes.
const char* kScene = R"({"name": "shot", "objects": [
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 3, -7], "rotation": [15, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Floor", "position": [0, -0.25, 4], "scale": [12, 0.5, 16], "components": [{"type": "MeshRenderer", "material": "floor"}]},
  {"name": "Red", "position": [-3, 0.75, 3], "scale": 1.5, "components": [{"type": "MeshRenderer", "material": "red"}]},
  {"name": "Blue", "position": [3, 0.75, 3], "scale": 1.5, "components": [{"type": "MeshRenderer", "material": "blue"}]},
  {"name": "Runner", "position": [0, 0, 1], "children": [
    {"name": "Body", "position": [0, 1.1, 0], "scale": [1.3, 2.1, 1.2],
     "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "skin", "blobShadow": true, "blobShadowRadius": 0.9}]},
    {"name": "Glasses", "position": [0, 1.55, -0.45], "scale": [0.95, 0.45, 0.4],
     "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "dark"}]},
    {"name": "FootL", "position": [-0.32, 0.1, -0.12], "scale": [0.42, 0.26, 0.55], "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "dark"}]},
    {"name": "FootR", "position": [0.32, 0.1, -0.12], "scale": [0.42, 0.26, 0.55], "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "dark"}]}]},
  {"name": "Canvas", "children": [
    {"name": "Label", "components": [{"type": "UiRect", "anchor": "top", "offset": [0, -70], "size": [400, 90]},
                                     {"type": "Image", "color": "#1b1f3a", "shape": "rounded"},
                                     {"type": "Text", "text": "READY", "fontSize": 64, "color": "#ffffff"}]}]}
]})";

// Builds a small asset folder and a running world for a test. The world gets a NullRenderer, which
// cannot save pictures, so the pixels must come from a renderer the screenshot code makes itself.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("partyrun-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        std::ofstream(dir / "build_settings.json") << R"({"scenes": []})";
        std::ofstream(dir / "materials.json") << R"({
            "red": {"color": "#e8333c"}, "blue": {"color": "#3060ff"}, "floor": {"color": "#7ccf6a"},
            "skin": {"color": "#ffd23f"}, "dark": {"color": "#1d2440"}})";
        std::ofstream(dir / "shot.json") << kScene;
        engine::RunOptions o;
        o.assets_root = dir.string();
        o.data_dir = (dir / "data").string();
        std::string error;
        // The settings and materials are written first so that they are in place when the runtime
        // is created on this folder.
        rt = engine::Runtime::create(o, error);
        ASSERT_TRUE(rt) << error;
        engine::World& w = rt->world();
        // The services are added before the scene starts, so its components find them from the
        // beginning.
        w.add_service(engine::make_input_service(w));
        w.add_service(engine::make_ui_service(w));
        w.add_service(engine::make_render_service(w, std::make_unique<r::NullRenderer>()));
        rt->start_scene_file((dir / "shot.json").string());
    }
    void TearDown() override {
        // The runtime goes before the folder that holds its assets and data. The pointer is null
        // if creation failed, and reset() accepts that.
        rt.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<engine::Runtime> rt;
};

// The window is a temporary and closes before the function returns; only whether it could be
// opened matters.
bool gl_available(std::string& why) {
    r::WindowOptions wo;
    wo.hidden = true;
    wo.width = wo.height = 32;
    return r::Window::open(wo, why) != nullptr;
}

TEST(ScreenshotOptions, SizeParsesWidthByHeight) {
    int w = 0, h = 0;
    EXPECT_TRUE(app::parse_screenshot_size("640x360", w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    // The rejected forms are a missing side, a third number, a minus sign, an upper-case X, and
    // sizes that are too small or too large.
    for (const char* bad : {"640", "x360", "640x", "640x360x2", "-640x360", "8x8", "640X360", "99999x10"})
        EXPECT_FALSE(app::parse_screenshot_size(bad, w, h)) << bad;
}

TEST_F(ScreenshotTest, PictureShowsTheBoxesTheRunnerAndTheLabel) {
    std::string why;
    if (!gl_available(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    app::ScreenshotOptions o;
    o.at_seconds = 0.5f;
    o.out_file = (dir / "shot.png").string();
    o.width = 320;
    o.height = 180;
    ASSERT_EQ(app::screenshot_command(*rt, o), 0);
    ASSERT_TRUE(fs::exists(o.out_file));
    std::ifstream png(o.out_file, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    // The same frame read back as pixels.
    engine::World& w = rt->world();
    // The command must leave the world at the requested moment. The frame built below relies on
    // that to show the same scene as the saved file.
    EXPECT_NEAR(w.time().time, 0.5, 1e-3);
    auto* service = w.service<engine::RenderService>();
    r::RenderFrame frame;
    service->build_frame(w, frame);
    r::Image img;
    ASSERT_TRUE(r::render_offscreen(frame, o.width, o.height, img, why)) << why;

    std::set<uint32_t> colours;
    // Every seventh pixel is sampled, about 8200 of 57600. Since 320 is not a multiple of 7, the
    // sampled columns shift from row to row.
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly one flat colour";

    // Projects an object's position to a pixel and reads it, which gives the colour of the surface
    // in front of the object's centre.
    auto px_of = [&](const char* path) {
        engine::Vec2 p;
        EXPECT_TRUE(r::world_to_screen(frame.camera, o.width, o.height, w.find(path)->transform().position(), p));
        return img.at(int(p.x), int(p.y));
    };
    engine::Color red = px_of("Red"), blue = px_of("Blue"), body = px_of("Runner/Body");
    EXPECT_GT(red.r, red.b + 0.2f) << "red box";
    EXPECT_GT(blue.b, blue.r + 0.2f) << "blue box";
    EXPECT_GT(body.r, body.b + 0.2f) << "yellow runner";
    EXPECT_GT(body.g, body.b + 0.2f) << "yellow runner";
    // The label panel is dark with white letters somewhere across its middle row.
    int label_y = int(70.0f * (180.0f / 720.0f));  // 70 reference pixels down, at a quarter of the scale
    int bright = 0, dark = 0;
    // The panel is 400 reference pixels wide, so 100 here, from column 110 to 210. The 80 columns
    // scanned stay inside it.
    for (int x = 160 - 40; x < 160 + 40; ++x) {
        engine::Color c = img.at(x, label_y);
        // Blended letter edges fall between the two limits and count for neither. The panel colour
        // has red near 0.11 and blue near 0.23, under the dark limits.
        if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++bright;
        if (c.r < 0.2f && c.b < 0.3f) ++dark;
    }
    EXPECT_GT(bright, 3) << "label text";
    EXPECT_GT(dark, 10) << "label panel";
}

TEST_F(ScreenshotTest, MissingOutputFileIsAnError) {
    app::ScreenshotOptions o;
    // The options name no output file. This test has no GL check, so the command must return 2
    // with or without a context.
    EXPECT_EQ(app::screenshot_command(*rt, o), 2);
}

}  // namespace
