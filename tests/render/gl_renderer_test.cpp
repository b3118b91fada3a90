// The OpenGL back end rendered offscreen (SDL's offscreen driver on EGL when there is no
// display). Every test skips, with the reason, if no GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "demo_scene.hpp"
#include "engine/render/camera_math.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/window.hpp"

namespace {
using namespace engine;
using namespace engine::render;

// The pixel positions in the tests follow from this size. With the 60 degree camera 5 m back, half
// the height (60 px) covers 5 * tan(30) = 2.89 m at the origin, so 1 m there is about 21 px, and
// about 23 px on the front face of a unit box. Changing the size or the camera moves objects off
// the sampled pixels.
constexpr int kW = 160, kH = 120;
const Color kRed{0.9f, 0.1f, 0.1f};

// All fields but the text keep their defaults, so two labels differ just by their string, which is
// what the text cache test needs.
UiText label(std::string s) {
    UiText t;
    t.text = std::move(s);
    return t;
}

// One hidden window and one renderer serve the whole suite, since they are static and made once. A
// test fills a RenderFrame, passes it to render() and checks single pixels or the renderer's
// counters, which describe the frame drawn last.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions wo;
        wo.hidden = true;
        wo.width = 64;
        wo.height = 64;
        wo.vsync = false;
        // The static raw pointers take ownership here and TearDownTestSuite deletes them. If
        // opening fails, both stay null and setup_error_ holds the reason that SetUp prints.
        window_ = Window::open(wo, setup_error_).release();
        if (window_) renderer_ = GlRenderer::create({}, setup_error_).release();
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window it was created on still exists. Deleting null
        // does nothing, so this also works after a failed setup.
        delete renderer_;
        delete window_;
        // With --gtest_repeat the suite is set up again in the same process. If the window then
        // failed to open, a stale renderer_ would get past the check in SetUp.
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        // A skip returns from SetUp and keeps the test body from running. Checking the renderer is
        // enough, because it is created only when there is a window.
        if (!renderer_) GTEST_SKIP() << "no OpenGL context: " << setup_error_;
        // Tests that open windows of their own can leave another context current, and GL calls go
        // to whichever context is current on the thread.
        window_->make_current();
    }

    // A camera 5 m behind the origin looking along +Z, plain sky, no fog.
    static RenderFrame empty_scene() {
        RenderFrame f;
        f.camera.position = {0, 0, -5};
        f.camera.rotation = {};
        f.camera.fov_y_deg = 60;
        f.sky.top = {0.1f, 0.2f, 0.8f};
        f.sky.horizon = {0.8f, 0.9f, 1.0f};
        f.sky.fog_end = 0;
        // The light travels down and away from the camera, so the sides facing the camera are lit:
        // for a face with normal -Z the cosine is 0.71. The redness checks on box fronts depend on
        // this.
        f.light.direction = Vec3{0, -1, 1}.normalized();
        return f;
    }
    // Despite the name it places whichever mesh kind is passed, unrotated, with p as the origin of
    // the mesh.
    static MeshDraw box_at(Vec3 p, Color c, Vec3 scale = {1, 1, 1}, MeshKind kind = MeshKind::Box) {
        MeshDraw d;
        d.mesh = kind;
        d.world = Mat4::trs(p, {}, scale);
        d.color = c;
        return d;
    }
    // The check is an EXPECT because gtest's fatal assertions work only in functions returning
    // void. After a failure the test carries on with whatever image it got.
    Image render(const RenderFrame& f, int w = kW, int h = kH) {
        Image img;
        std::string error;
        EXPECT_TRUE(renderer_->read_pixels(f, w, h, img, error)) << error;
        return img;
    }
    // The ratios matter as much as the brightness: the horizon colour (0.8, 0.9, 1.0) has plenty
    // of red but is rejected because red is not twice green. A shaded kRed keeps its 9:1 ratio and
    // passes while red stays above 0.45.
    static bool reddish(Color c) { return c.r > 0.45f && c.r > c.g * 2 && c.r > c.b * 2; }
    // The weights add up to 1, so white gives 1 and the thresholds can be read as a share of full
    // brightness.
    static float luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

    static inline Window* window_ = nullptr;
    static inline GlRenderer* renderer_ = nullptr;
    static inline std::string setup_error_;
};

TEST_F(GlRendererTest, RedBoxShowsAtTheCentreOverASkyGradient) {
    RenderFrame f = empty_scene();
    f.meshes.push_back(box_at({0, 0, 0}, kRed));
    Image img = render(f);
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    EXPECT_TRUE(reddish(img.at(kW / 2, kH / 2))) << "centre pixel should be the box";
    // Row 0 is the top of the picture. The box reaches about 12 px to either side of the centre,
    // so column 2 on the middle row shows bare sky near the horizon.
    const Color top = img.at(kW / 2, 0), middle_sky = img.at(2, kH / 2);
    EXPECT_LT(top.b - top.r, 1.0f);
    // The two sky colours differ by 1.4 in red plus green, but the view reaches just 30 degrees
    // above the horizon, so a much smaller gap is asked for.
    EXPECT_GT(std::fabs(top.r - middle_sky.r) + std::fabs(top.g - middle_sky.g), 0.2f)
        << "the sky's top and horizon colours should differ";
    EXPECT_FALSE(reddish(img.at(2, 2))) << "corner is sky, not box";
    EXPECT_EQ(img.at(3, 3).a, 1.0f) << "screenshots are opaque";
}

TEST_F(GlRendererTest, WorldRightIsScreenRight) {
    // Left-handed world: +X is to the right of a camera looking along +Z.
    RenderFrame f = empty_scene();
    // The front face is 4.6 m away, where 1 m is about 22.6 px, so x from 1.1 to 1.9 covers
    // columns 105 to 123. The sampled column 120 falls inside, and its mirror image at 40 is sky.
    f.meshes.push_back(box_at({1.5f, 0, 0}, kRed, {0.8f, 0.8f, 0.8f}));
    Image img = render(f);
    EXPECT_TRUE(reddish(img.at(kW * 3 / 4, kH / 2)));
    EXPECT_FALSE(reddish(img.at(kW / 4, kH / 2)));
}

TEST_F(GlRendererTest, MirroredInstancesAreNotCulledAway) {
    // A negative scale flips the winding; those instances need the opposite front face.
    RenderFrame f = empty_scene();
    f.meshes.push_back(box_at({-1.2f, 0, 0}, kRed, {0.8f, 0.8f, 0.8f}));
    f.meshes.push_back(box_at({1.2f, 0, 0}, kRed, {-0.8f, 0.8f, 0.8f}));
    Image img = render(f);
    // Both boxes cover the offsets from 18 to 36 px on their own side of the centre, so 33 px
    // lands on a front face in both cases.
    const Color normal = img.at(kW / 2 - 33, kH / 2), mirrored = img.at(kW / 2 + 33, kH / 2);
    EXPECT_TRUE(reddish(normal));
    EXPECT_TRUE(reddish(mirrored));
    EXPECT_NEAR(normal.r, mirrored.r, 0.08f) << "both front faces lit alike";
    // The two draws share a mesh but not a front-face setting, which is render state and cannot
    // change within one instanced call.
    EXPECT_EQ(renderer_->stats().mesh_batches, 2);
}

TEST_F(GlRendererTest, SunSideOfASphereIsBrighter) {
    RenderFrame f = empty_scene();
    f.light.direction = {1, 0, 0};  // travelling +X: the sun is on the left
    // With shadow mapping off, surface shading alone makes the difference between the two sides.
    f.shadows.enabled = false;
    f.meshes.push_back(box_at({0, 0, 0}, {0.8f, 0.8f, 0.8f}, {2.5f, 2.5f, 2.5f}, MeshKind::Sphere));
    Image img = render(f);
    // The sphere's outline is about 27 px from the centre, so 25 px lies close to the rim, where
    // the normals point almost straight left and right.
    EXPECT_GT(luma(img.at(kW / 2 - 25, kH / 2)), luma(img.at(kW / 2 + 25, kH / 2)) + 0.15f);
}

TEST_F(GlRendererTest, PatternShowsBothColours) {
    RenderFrame f = empty_scene();
    // The front of the slab is 4.9 m away and reaches about 32 px to either side, so the 60
    // columns scanned below stay on it.
    MeshDraw d = box_at({0, 0, 0}, {1, 1, 1}, {3, 3, 0.2f});
    d.pattern = Pattern::Stripes;
    d.pattern_color = {0.05f, 0.05f, 0.05f};
    d.pattern_scale = 0.3f;
    f.meshes.push_back(d);
    Image img = render(f);
    int light = 0, dark = 0;
    for (int x = kW / 2 - 30; x < kW / 2 + 30; ++x) {
        float l = luma(img.at(x, kH / 2));
        // The comparison adds 0 or 1. Values from 0.2 to 0.6, such as pixels blended across a
        // stripe edge, count as neither colour.
        light += l > 0.6f;
        dark += l < 0.2f;
    }
    EXPECT_GT(light, 10);
    EXPECT_GT(dark, 10);
}

TEST_F(GlRendererTest, TextureOffsetScrollsThePattern) {
    // One cell of offset moves stripes by one stripe width: light and dark swap places.
    RenderFrame f = empty_scene();
    MeshDraw d = box_at({0, 0, 0}, {1, 1, 1}, {3, 3, 0.2f});
    d.pattern = Pattern::Stripes;
    d.pattern_color = {0.05f, 0.05f, 0.05f};
    d.pattern_scale = 0.3f;
    f.meshes.push_back(d);
    Image before = render(f);
    f.meshes[0].texture_offset = {1.0f, 0.0f};
    Image after = render(f);
    int compared = 0, swapped = 0;
    for (int x = kW / 2 - 30; x < kW / 2 + 30; ++x) {
        float a = luma(before.at(x, kH / 2)), b = luma(after.at(x, kH / 2));
        // A pixel is compared only if it is clearly light or dark in both pictures; blended stripe
        // edges would add noise.
        if ((a > 0.6f || a < 0.2f) && (b > 0.6f || b < 0.2f)) {
            ++compared;
            swapped += (a > 0.6f) != (b > 0.6f);
        }
    }
    // At least 31 of the 60 columns must be usable, or the share of swapped pixels would say
    // little.
    ASSERT_GT(compared, 30);
    // A fifth of the pixels may disagree near stripe edges: with 50 compared, more than 40 must
    // have swapped.
    EXPECT_GT(swapped, compared * 8 / 10);
}

TEST_F(GlRendererTest, SunShadowAndBlobShadowDarkenTheFloor) {
    RenderFrame f = empty_scene();
    // The camera looks down at 45 degrees. Its line of sight to the sampled floor point passes the
    // height of the floating box at z between about -1.9 and -1.3, well in front of the box, so
    // the box does not hide that point.
    f.camera.position = {0, 4, -4};
    f.camera.rotation = Quat::look_rotation(Vec3{0, 0, 0} - f.camera.position);
    // Straight-down light puts the shadow right under the box, covering x and z from -0.3 to 0.3,
    // and the sampled point at z = -0.15 lies inside it.
    f.light.direction = {0, -1, 0};
    f.meshes.push_back(box_at({0, -0.5f, 0}, {0.9f, 0.9f, 0.9f}, {20, 1, 20}));  // floor top at y = 0
    f.meshes.push_back(box_at({0, 1.5f, 0}, {0.2f, 0.8f, 0.2f}, {0.6f, 0.6f, 0.6f}));
    // The floor straight below the floating box, a little in front of it on screen.
    Vec2 px;
    ASSERT_TRUE(world_to_screen(f.camera, kW, kH, {0, 0, -0.15f}, px));
    const int x = int(px.x), y = int(px.y);
    f.shadows.enabled = false;
    // The three renders compare one pixel of one scene and change the shadow settings in between.
    // This baseline has to come before the blob is added, since the blob stays in the frame.
    const float unshadowed = luma(render(f).at(x, y));
    f.shadows.enabled = true;
    const float sun_shadow = luma(render(f).at(x, y));
    EXPECT_LT(sun_shadow, unshadowed - 0.1f);

    // Sun shadows go off again so that any darkening comes from the blob, which must be drawn
    // regardless of this switch.
    f.shadows.enabled = false;
    f.blob_shadows.push_back({{0, 0, -0.15f}, 0.6f, 0.5f});
    const float blob = luma(render(f).at(x, y));
    EXPECT_LT(blob, unshadowed - 0.1f);
}

TEST_F(GlRendererTest, BlendedObjectsMixWithWhatIsBehind) {
    RenderFrame f = empty_scene();
    f.meshes.push_back(box_at({0, 0, 2}, {0.1f, 0.1f, 0.9f}, {3, 3, 0.2f}));
    // An alpha of 0.5 makes this draw see-through. Before lighting, red mixes to 0.5 * 0.9 + 0.5 *
    // 0.1 = 0.5 and blue comes out the same, so the 0.2 limits leave room for shading.
    MeshDraw glass = box_at({0, 0, 0}, {0.9f, 0.1f, 0.1f, 0.5f});
    f.meshes.push_back(glass);
    Color c = render(f).at(kW / 2, kH / 2);
    EXPECT_GT(c.r, 0.2f);
    EXPECT_GT(c.b, 0.2f) << "the blue wall shows through the half-transparent red box";
}

TEST_F(GlRendererTest, ParticlesAreDrawnFacingTheCamera) {
    RenderFrame f = empty_scene();
    f.particles.push_back({{0, 0, 0}, 1.5f, {1, 0.1f, 0.1f, 1}, ParticleShape::Puff});
    f.particles.push_back({{1.5f, 0, 0}, 1.5f, {1, 1, 0.2f, 1}, ParticleShape::Sparkle});
    Image img = render(f);
    EXPECT_TRUE(reddish(img.at(kW / 2, kH / 2)));
    EXPECT_EQ(renderer_->stats().particle_draws, 2);
}

TEST_F(GlRendererTest, TextRendersAnchoredPixels) {
    RenderFrame f = empty_scene();
    UiText t;
    t.text = "0/20";
    t.pixel_size = 32;
    t.color = {1, 1, 1, 1};
    t.position = {kW / 2.0f, kH / 2.0f};
    t.anchor = Anchor::Center;
    // The opaque black sheet hides the sky, whose horizon has a luma of about 0.88 and would count
    // as lit text. It is added first so that the text is drawn on top of it.
    f.add(UiRect{{0, 0}, {float(kW), float(kH)}, {0, 0, 0, 1}});
    f.add(t);
    Image img = render(f);
    int lit = 0;
    // The average position of the lit pixels stands for the middle of the text. The glyphs are not
    // symmetric, so it may be off by up to 6 px.
    double sum_x = 0, sum_y = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (luma(img.at(x, y)) > 0.5f) {
                ++lit;
                sum_x += x;
                sum_y += y;
            }
    ASSERT_GT(lit, 100) << "glyph pixels expected";
    EXPECT_NEAR(sum_x / lit, kW / 2.0, 6.0) << "centred horizontally";
    EXPECT_NEAR(sum_y / lit, kH / 2.0, 6.0) << "centred vertically";
    Vec2 size = renderer_->measure_text("0/20", 32, true);
    EXPECT_GT(size.x, 40);
    EXPECT_GT(size.y, 20);
}

TEST_F(GlRendererTest, CircleImageFillsItsCircleOnly) {
    RenderFrame f = empty_scene();
    // The square runs from (40, 20) to (120, 100), giving a circle of radius 40 around (80, 60).
    // The point (43, 23) is inside the square but about 52 px from the centre.
    f.add(UiImage{{40, 20}, {80, 80}, {1, 0, 0, 1}, UiShape::Circle});
    Image img = render(f);
    EXPECT_TRUE(reddish(img.at(80, 60)));
    EXPECT_FALSE(reddish(img.at(43, 23))) << "the bounding box corner lies outside the circle";
}

TEST_F(GlRendererTest, TextCacheReusesStringsAndEvictsOldOnes) {
    GlRendererOptions small;
    small.text_cache_entries = 8;
    small.shadow_map_size = 256;
    std::string error;
    // A separate renderer starts with an empty cache and a limit of 8, untouched by text from
    // other tests. It is built on the shared window's context, which SetUp made current.
    auto r = GlRenderer::create(small, error);
    ASSERT_TRUE(r) << error;
    RenderFrame f = empty_scene();
    f.add(label("same"));
    Image img;
    ASSERT_TRUE(r->read_pixels(f, 32, 32, img, error)) << error;
    std::get<UiText>(f.ui[0]).color = {1, 0, 0, 1};  // a new colour is a tint, not a new texture
    ASSERT_TRUE(r->read_pixels(f, 32, 32, img, error)) << error;
    // The count covers both frames, so the second one must have found its string in the cache.
    EXPECT_EQ(r->text_rasterisations(), 1);

    // 20 different strings in one frame: the old entry goes, but every string of the
    // frame being drawn stays, even past the limit...
    f.ui.clear();
    for (int i = 0; i < 20; ++i) f.add(label(std::to_string(i) + "th"));
    ASSERT_TRUE(r->read_pixels(f, 32, 32, img, error)) << error;
    // Twenty strings are needed by this frame and "same" is not, so exactly one of the 21 seen so
    // far may be gone.
    EXPECT_EQ(r->cached_text_count(), 20u);
    // ...and the next frame's misses evict the least recently used ones.
    f.ui.clear();
    f.add(label("fresh"));
    ASSERT_TRUE(r->read_pixels(f, 32, 32, img, error)) << error;
    EXPECT_LE(r->cached_text_count(), 8u);
}

TEST_F(GlRendererTest, ThousandsOfDrawsBatchIntoFewCalls) {
    RenderFrame f = empty_scene();
    demo::add_crowd_of_boxes(f, 2000);  // boxes and spheres
    Image img = render(f, 64, 64);
    const FrameStats& s = renderer_->stats();
    EXPECT_EQ(s.mesh_draws, 2000);
    EXPECT_EQ(s.mesh_batches, 2);
    // Shadow pass and main pass per batch, plus the sky.
    EXPECT_LE(s.draw_calls, 2 * s.mesh_batches + 1);
}

TEST_F(GlRendererTest, DemoSceneIsColourfulInPortraitAndLandscape) {
    for (auto [w, h] : {std::pair{160, 90}, std::pair{90, 160}}) {
        // The frame is rebuilt for both sizes because its HUD positions depend on the target's
        // pixels.
        Image img = render(demo::make_demo_frame(w, h), w, h);
        ASSERT_EQ(img.width, w);
        int saturated = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color c = img.at(x, y);
                // The gap between the strongest and weakest channel measures colourfulness: grey
                // gives 0, kRed gives 0.8. More than a tenth of the picture, 1440 of 14400 pixels,
                // must exceed 0.35.
                float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
                saturated += mx - mn > 0.35f;
            }
        EXPECT_GT(saturated, w * h / 10) << w << "x" << h;
    }
}

// The level depends on apparent size, not on distance alone. The 40 m sphere at 205 m looks about
// as large as the 1 m sphere at 5 m (40 / 205 against 1 / 5), so both keep full detail, while the
// 1 m sphere at 205 m covers under one pixel.
TEST_F(GlRendererTest, DistantRoundMeshesUseTheCoarseLevel) {
    RenderFrame f = empty_scene();
    f.meshes.push_back(box_at({0, 0, 0}, kRed, {1, 1, 1}, MeshKind::Sphere));         // 5 m away
    f.meshes.push_back(box_at({0, 0, 200}, kRed, {1, 1, 1}, MeshKind::Sphere));       // a dot
    f.meshes.push_back(box_at({0, 0, 200}, kRed, {40, 40, 40}, MeshKind::Sphere));    // far but huge
    f.meshes.push_back(box_at({0, 0, 200}, kRed, {1, 1, 1}, MeshKind::Box));          // no levels
    render(f, 64, 64);
    EXPECT_EQ(renderer_->stats().low_detail_meshes, 1);
    // The two detailed spheres share a batch, the coarse sphere needs its own because it uses
    // other vertices, and the box makes the third.
    EXPECT_EQ(renderer_->stats().mesh_batches, 3);
}

TEST_F(GlRendererTest, OutOfRangeMeshKindIsDropped) {
    RenderFrame f = empty_scene();
    f.meshes.push_back(box_at({0, 0, 0}, kRed));
    // This draw sits exactly on the valid box, which must still appear. The single batch shows
    // that the unknown kind produced none.
    f.meshes.push_back(box_at({0, 0, 0}, kRed, {1, 1, 1}, static_cast<MeshKind>(200)));
    Image img = render(f, 64, 64);
    EXPECT_TRUE(reddish(img.at(32, 32)));
    EXPECT_EQ(renderer_->stats().mesh_batches, 1);
}

TEST_F(GlRendererTest, RenderFillsTheWindowBackBuffer) {
    // The on-screen path: own framebuffer, then a blit into the window's back buffer.
    WindowOptions wo;
    wo.hidden = true;
    wo.width = 96;
    wo.height = 64;
    wo.vsync = false;
    std::string error;
    auto window = Window::open(wo, error);
    ASSERT_TRUE(window) << error;
    // The renderer comes after the window because GL objects are created in the current context.
    // As locals are destroyed in reverse order, it also goes before the window.
    auto r = GlRenderer::create({}, error);
    ASSERT_TRUE(r) << error;
    RenderFrame f = empty_scene();
    f.meshes.push_back(box_at({0, 0, 0}, kRed));
    // The drawable size is in pixels and can differ from the requested window size on a scaled
    // display, hence also img.width and img.height below.
    r->render(f, window->drawable_width(), window->drawable_height());
    Image img;
    // The buffer is read before anything is presented, because its content is undefined after a
    // swap.
    ASSERT_TRUE(window->read_back_buffer(img, error)) << error;
    EXPECT_TRUE(reddish(img.at(img.width / 2, img.height / 2)));
    EXPECT_FALSE(reddish(img.at(1, 1)));
}

TEST_F(GlRendererTest, OversizedTargetFailsWithAReason) {
    Image img;
    std::string error;
    EXPECT_FALSE(renderer_->read_pixels(empty_scene(), 1 << 20, 16, img, error));
    // The word is part of the expected message, so rewording the error breaks this test.
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
    EXPECT_FALSE(renderer_->read_pixels(empty_scene(), 0, 16, img, error));
}

TEST_F(GlRendererTest, SaveScreenshotWritesAPng) {
    RenderFrame f = empty_scene();
    f.meshes.push_back(box_at({0, 0, 0}, kRed));
    const std::string path = ::testing::TempDir() + "render_shot.png";
    std::string error;
    ASSERT_TRUE(renderer_->save_screenshot(f, 48, 32, path, error)) << error;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char sig[8] = {};
    // A PNG file starts with a non-ASCII byte followed by the letters P, N and G, hence the checks
    // from index 1. The array is zeroed, so a short read cannot match by chance.
    EXPECT_EQ(std::fread(sig, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    std::remove(path.c_str());
}

// The one-call helper opens and closes its own hidden window.
TEST(RenderOffscreen, OneCallRendersWithoutAWindowOfItsOwn) {
    RenderFrame f;
    f.camera.position = {0, 0, -5};
    // Mesh and transform keep their defaults, which must put something in front of the camera for
    // the centre pixel to turn red.
    MeshDraw box;
    box.color = kRed;
    f.meshes.push_back(box);
    Image img;
    std::string error;
    // Failure alone does not justify a skip. If a hidden window can be opened afterwards, a
    // context was possible and the error is reported as a real failure.
    if (!render_offscreen(f, 40, 30, img, error)) {
        // Only a machine without any GL context may excuse the failure.
        WindowOptions probe;
        probe.hidden = true;
        std::string probe_error;
        if (!Window::open(probe, probe_error)) GTEST_SKIP() << "no OpenGL context: " << probe_error;
        FAIL() << error;
    }
    EXPECT_EQ(img.width, 40);
    EXPECT_GT(img.at(20, 15).r, 0.45f);
    EXPECT_LT(img.at(20, 15).g, 0.3f);
}

// The same shaders must build and draw on an OpenGL ES 3.0 context (phones, browsers).
TEST(GlRendererEs, SameShadersDrawOnAnEsContext) {
    WindowOptions wo;
    wo.hidden = true;
    wo.width = 64;
    wo.height = 64;
    wo.vsync = false;
    wo.force_gles = true;
    std::string error;
    auto window = Window::open(wo, error);
    if (!window) GTEST_SKIP() << "no OpenGL ES context: " << error;
    ASSERT_TRUE(window->is_gles());
    auto renderer = GlRenderer::create({}, error);
    ASSERT_TRUE(renderer) << error;
    // The demo frame brings many kinds of draws through the shaders at once. Its camera is then
    // replaced so that the added red box sits at the centre, pixel (48, 32).
    RenderFrame f = demo::make_demo_frame(96, 64);
    f.camera.position = {0, 0, -5};
    f.camera.rotation = {};
    MeshDraw box;
    box.world = Mat4::trs({0, 0, 0}, {}, {1, 1, 1});
    box.color = kRed;
    f.meshes.push_back(box);
    Image img;
    ASSERT_TRUE(renderer->read_pixels(f, 96, 64, img, error)) << error;
    Color c = img.at(48, 32);
    EXPECT_GT(c.r, 0.45f);
    EXPECT_LT(c.g, c.r * 0.5f);
}

}  // namespace
