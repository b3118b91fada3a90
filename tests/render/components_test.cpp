// What the render service puts in a frame: visible meshes only, the main camera, the sun,
// particles, blob shadows, the UI in painter's order and the stick; nothing at all headless.
#include <cmath>

#include "tests/render/component_fixture.hpp"

namespace render_testing {
namespace {

namespace r = engine::render;

// Draws come out in this order, so tests reach B as meshes[1]. C names no material and is still
// drawn.
const char* kBoxes = R"([
  {"name": "A", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "material": "red"}]},
  {"name": "B", "position": [2, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "blue"}]},
  {"name": "C", "position": [-2, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "quad"}]}
])";

TEST_F(ComponentTest, HeadlessServiceBuildsNoFrames) {
    auto w = std::make_unique<engine::World>(dir.string());
    auto null = std::make_unique<r::NullRenderer>();
    r::NullRenderer* n = null.get();
    auto service = engine::make_render_service(*w, std::move(null));
    EXPECT_FALSE(service->builds_frames());
    w->add_service(std::move(service));
    // Something that could be drawn, so a count of zero cannot come from an empty world.
    w->create_object("box")->add_component<engine::MeshRenderer>();
    w->run_for(0.25f);
    EXPECT_EQ(n->frames(), 0);
}

TEST_F(ComponentTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    render->set_build_frames(true);
    load(kBoxes);
    EXPECT_EQ(counter->stats().mesh_draws, 3);
    // Two ways to hide a mesh: A loses only its renderer, B the whole object.
    world->find("A")->get_component<engine::MeshRenderer>()->set_enabled(false);
    world->find("B")->set_active(false);
    frame();
    EXPECT_EQ(counter->stats().mesh_draws, 1);
    ASSERT_EQ(built().meshes.size(), 1u);
    // The mesh kind shows which one is left: C's "quad" is drawn as a Plane.
    EXPECT_EQ(built().meshes[0].mesh, r::MeshKind::Plane);
    // A hidden renderer is still found by searches.
    EXPECT_NE(world->find("A")->get_component<engine::MeshRenderer>(), nullptr);
}

TEST_F(ComponentTest, MaterialColourPatternAndSlotsReachTheDraw) {
    render->set_build_frames(true);
    load(kBoxes);
    auto* mr = world->find("B")->get_component<engine::MeshRenderer>();
    EXPECT_EQ(mr->material()->name, "blue");
    // B has only slot 0 so far. Setting slot 2 grows the list to three and leaves slot 1 null.
    mr->set_material(2, world->material("red"));
    ASSERT_EQ(mr->materials().size(), 3u);
    EXPECT_EQ(mr->materials()[1], nullptr);
    EXPECT_EQ(mr->materials()[2]->name, "red");
    frame();
    // This refers into the last built frame, so its values are checked before the next frame()
    // call.
    const r::MeshDraw& d = built().meshes[1];
    EXPECT_EQ(d.mesh, r::MeshKind::Sphere);
    // The material file gives the pattern as the number 6, which arrives as Dots.
    EXPECT_EQ(d.pattern, r::Pattern::Dots);
    // The blue channel of #3060ff is ff, which is 255 / 255 = 1.
    EXPECT_NEAR(d.color.b, 1.0f, 1e-3f);
    EXPECT_NEAR(d.world.m[12], 2.0f, 1e-5f);  // translation column
    // Swapping slot 0 recolours the next frame.
    mr->set_material(world->material("red"));
    frame();
    // 0xe8 is 232, so red becomes about 0.91; the blue material had 0x30, about 0.19.
    EXPECT_NEAR(built().meshes[1].color.r, 0xe8 / 255.0f, 1e-3f);
}

TEST_F(ComponentTest, MainCameraIsTheHighestDepthWithTheTagBreakingTies) {
    render->set_build_frames(true);
    load(R"([
      {"name": "Low", "position": [1, 0, 0], "components": [{"type": "Camera", "depth": -1}]},
      {"name": "Plain", "position": [2, 0, 0], "components": [{"type": "Camera", "fieldOfView": 50}]},
      {"name": "Tagged", "tag": "MainCamera", "position": [3, 0, 0], "components": [{"type": "Camera", "fieldOfView": 40}]}
    ])");
    // Plain and Tagged leave their depth at the default and tie above Low's -1, so the MainCamera
    // tag decides. The steps below take away the winner each time, which brings up the next in
    // line.
    EXPECT_EQ(&engine::Camera::main(*world)->game_object(), world->find("Tagged"));
    EXPECT_FLOAT_EQ(built().camera.position.x, 3);
    EXPECT_FLOAT_EQ(built().camera.fov_y_deg, 40);
    world->find("Tagged")->set_active(false);
    EXPECT_EQ(&engine::Camera::main(*world)->game_object(), world->find("Plain"));
    world->find("Plain")->get_component<engine::Camera>()->set_enabled(false);
    EXPECT_EQ(&engine::Camera::main(*world)->game_object(), world->find("Low"));
    world->find("Low")->set_active(false);
    // The search gives null when no camera is active, so callers have to check before they use the
    // result.
    EXPECT_EQ(engine::Camera::main(*world), nullptr);
    frame();  // no camera: the default one
    EXPECT_FLOAT_EQ(built().camera.position.x, r::Camera{}.position.x);
}

TEST_F(ComponentTest, ScreenRaysGoThroughTheMiddleAndCorners) {
    load(R"([{"name": "Cam", "rotation": [0, 90, 0], "components": [{"type": "Camera", "fieldOfView": 90}]}])");
    // A square screen puts the middle at (500, 500). The rays need no built frame, only the screen
    // size and the camera.
    render->set_screen_size(1000, 1000);
    auto* cam = world->find("Cam")->get_component<engine::Camera>();
    engine::Vec3 mid = cam->screen_to_world_direction({500, 500});
    EXPECT_NEAR(mid.x, 1, 1e-4f);  // turned 90 degrees: looking along +X
    engine::Vec3 top = cam->screen_to_world_direction({500, 0});
    // Half of the 90 degree field of view is 45 degrees, and the direction has length 1, so its y
    // is sin 45 = 0.707. Pixel y 0 is the top of the screen.
    EXPECT_NEAR(top.y, std::sqrt(0.5f), 1e-4f);  // 45 degrees up at the top edge
}

TEST_F(ComponentTest, SunComesFromTheLightsForwardAxis) {
    render->set_build_frames(true);
    load(R"([{"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "color": "#ff0000", "intensity": 0.5}]}])");
    // A pitch of 90 degrees turns the forward axis from +Z to straight down.
    EXPECT_NEAR(built().light.direction.y, -1, 1e-4f);
    EXPECT_FLOAT_EQ(built().light.intensity, 0.5f);
    EXPECT_FLOAT_EQ(built().light.color.g, 0);
}

TEST_F(ComponentTest, BlobShadowSitsUnderTheMeshFoot) {
    render->set_build_frames(true);
    load(R"([{"name": "Body", "position": [1, 1.1, 2], "scale": [1.3, 2.1, 1.2],
              "components": [{"type": "MeshRenderer", "mesh": "sphere", "blobShadow": true, "blobShadowRadius": 0.9}]},
             {"name": "Box", "components": [{"type": "MeshRenderer"}]}])");
    // Box does not ask for a blob shadow, so two meshes give one shadow.
    ASSERT_EQ(built().blob_shadows.size(), 1u);
    // Copied, not referenced, because its opacity is compared again after another frame has been
    // built.
    const r::BlobShadow b = built().blob_shadows[0];
    // The sphere is 2.1 high, so its foot is 1.05 below its centre: 1.1 - 1.05 = 0.05.
    EXPECT_NEAR(b.position.y, 1.1f - 1.05f, 1e-4f);
    EXPECT_FLOAT_EQ(b.position.x, 1);
    EXPECT_FLOAT_EQ(b.radius, 0.9f);
    // With a ground probe the shadow stays on the ground while the body jumps.
    render->set_ground_probe([](engine::Vec3) { return std::optional<float>(0.0f); });
    // The foot is now at 3 - 1.05 = 1.95, well above the probed ground at 0.
    world->find("Body")->transform().set_position({1, 3, 2});
    frame();
    const r::BlobShadow& j = built().blob_shadows[0];
    EXPECT_FLOAT_EQ(j.position.y, 0);
    // The shadow fades as the body rises above the ground.
    EXPECT_LT(j.opacity, b.opacity);
}

TEST_F(ComponentTest, ParticleBurstLivesForItsDurationInScaledTime) {
    render->set_build_frames(true);
    load(R"([{"name": "Confetti", "position": [0, 2, 0], "components": [{"type": "ParticleSystem", "count": 12,
              "lifetime": 0.5, "startSpeed": 4, "gravity": 9.81}]}])");
    auto* ps = world->find("Confetti")->get_component<engine::ParticleSystem>();
    // Without playOnAwake a particle system waits for play().
    EXPECT_FALSE(ps->is_playing());
    EXPECT_TRUE(built().particles.empty());
    ps->play();
    EXPECT_FLOAT_EQ(ps->duration(), 0.5f);
    frame();
    EXPECT_TRUE(ps->is_playing());
    EXPECT_EQ(built().particles.size(), 12u);
    // Frozen while the game is paused.
    world->set_time_scale(0);
    // 60 frames are one second, twice the lifetime, and at time scale 0 the burst does not age.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(ps->is_playing());
    world->set_time_scale(1);
    // 40 frames are about 0.67 s, enough to pass the 0.5 s lifetime.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FALSE(ps->is_playing());
    EXPECT_TRUE(built().particles.empty());
    // play() restarts; stop() ends at once.
    ps->play();
    frame();
    EXPECT_EQ(built().particles.size(), 12u);
    ps->stop();
    // built() holds the last frame made, so the stop shows only after another one.
    frame();
    EXPECT_TRUE(built().particles.empty());
}

TEST_F(ComponentTest, ParticlesKeepTheirClockHeadless) {
    load(R"([{"name": "Dust", "components": [{"type": "ParticleSystem", "lifetime": 0.3, "playOnAwake": true}]}])");
    auto* ps = world->find("Dust")->get_component<engine::ParticleSystem>();
    // playOnAwake started it during load(), with no call to play().
    EXPECT_TRUE(ps->is_playing());
    EXPECT_TRUE(ps->particles().empty());  // nobody looks: no particles are made
    // 20 frames are about 0.33 s, just over the 0.3 s lifetime: the clock runs even though no
    // particles exist.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(ps->is_playing());
    // Re-enabling a play-on-awake effect restarts it (pooled effects).
    engine::GameObject& dust = ps->game_object();
    // Switching the object off and on is what restarts the effect; the test makes no call to
    // play().
    dust.set_active(false);
    dust.set_active(true);
    EXPECT_TRUE(ps->is_playing());
}

// Laid out for a 1280x720 screen. The order matters: an object comes before its children and
// siblings follow as listed, which gives panel, text, bar. Faded has alpha 0 and adds nothing.
const char* kHud = R"([
  {"name": "Canvas", "children": [
    {"name": "Panel", "components": [{"type": "UiRect", "anchor": "top", "offset": [0, -60], "size": [220, 72]},
                                     {"type": "Image", "color": "#1b1f3acc", "shape": "rounded"}],
     "children": [{"name": "Count", "components": [{"type": "UiRect", "anchor": "stretch"},
                                                  {"type": "Text", "text": "3/8", "fontSize": 44}]}]},
    {"name": "Bar", "components": [{"type": "UiRect", "anchor": "top-left", "pivot": [0, 1], "size": [200, 20]},
                                   {"type": "Image", "fillAmount": 0.25}]},
    {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "UiRect"}, {"type": "Image"}]}
  ]}
])";

TEST_F(ComponentTest, UiDrawsInPainterOrderWithTextInsideItsRect) {
    render->set_build_frames(true);
    load(kHud);
    const auto& ui = built().ui;
    ASSERT_EQ(ui.size(), 3u);  // panel, its text, the bar; the faded group is left out
    ASSERT_TRUE(std::holds_alternative<r::UiRect>(ui[0]));
    const auto& panel = std::get<r::UiRect>(ui[0]);
    // The top anchor is at x 640, half of 1280; the left edge is half the panel's 220 width before
    // it.
    EXPECT_FLOAT_EQ(panel.position.x, 640 - 110);
    // An offset of -60 moves the centre 60 pixels down from the top edge, and half the height of
    // 72 is taken off: 60 - 36 = 24. Scene offsets count upwards, frame positions downwards.
    EXPECT_FLOAT_EQ(panel.position.y, 60 - 36);
    EXPECT_GT(panel.corner_radius, 0);
    ASSERT_TRUE(std::holds_alternative<r::UiText>(ui[1]));
    const auto& text = std::get<r::UiText>(ui[1]);
    EXPECT_EQ(text.text, "3/8");
    EXPECT_EQ(text.anchor, r::Anchor::Center);
    // The text's rect stretches over the panel, so its centre is the panel's centre, (640, 60).
    EXPECT_FLOAT_EQ(text.position.x, 640);
    EXPECT_FLOAT_EQ(text.position.y, 60);
    const auto& bar = std::get<r::UiRect>(ui[2]);
    // A fillAmount of 0.25 shortens the drawn rect itself: 200 * 0.25 = 50.
    EXPECT_FLOAT_EQ(bar.size.x, 50);  // a quarter filled
    // Hiding the panel's object hides its child too.
    world->find("Canvas/Panel")->set_active(false);
    frame();
    // The bar is what remains.
    EXPECT_EQ(built().ui.size(), 1u);
}

TEST_F(ComponentTest, UiScalesWithTheScreenSize) {
    render->set_build_frames(true);
    load(kHud);
    // Twice 1280x720 in both directions, so the font size goes from 44 to 88 and the centre from
    // 640 to 1280.
    render->set_screen_size(2560, 1440);
    frame();
    const auto& text = std::get<r::UiText>(built().ui[1]);
    EXPECT_FLOAT_EQ(text.pixel_size, 88);
    EXPECT_FLOAT_EQ(text.position.x, 1280);
}

TEST_F(ComponentTest, StickShowsOnlyWhereThereIsAPlayer) {
    render->set_build_frames(true);
    load(R"([{"name": "Menu"}])");
    // Reads built() afresh on each call, so the count belongs to the latest frame.
    auto circles = [&] {
        int n = 0;
        for (auto& item : built().ui)
            if (auto* img = std::get_if<r::UiImage>(&item); img && img->shape == r::UiShape::Circle) ++n;
        return n;
    };
    EXPECT_EQ(circles(), 0);
    // The tag brings up the stick, not the name; Runner is just a label here.
    world->create_object("Runner")->set_tag(engine::Name("Player"));
    frame();
    EXPECT_EQ(circles(), 3);  // base, knob, jump button
    // An explicit setting wins over the player being there.
    render->set_stick_visible(false);
    frame();
    EXPECT_EQ(circles(), 0);
}

TEST_F(ComponentTest, KnobFollowsTheFingerOnTheStick) {
    render->set_build_frames(true);
    // The scene has no player, so the stick has to be switched on by hand.
    render->set_stick_visible(true);
    load(R"([{"name": "Level"}])");
    auto* in = world->service<engine::InputService>();
    // The press sets the centre of the stick at x 200; the move then takes the finger 60 pixels to
    // the right. Each event gets a frame of its own, so the press is handled before the move.
    in->feed_pointer(1, {200, 600}, engine::PointerPhase::Down);
    frame();
    in->feed_pointer(1, {260, 600}, engine::PointerPhase::Move);
    frame();
    // The base is drawn before the knob that lies on it, hence items 0 and 1. Positions are
    // top-left corners, so half the size is added to get the centre.
    const auto& base = std::get<r::UiImage>(built().ui[0]);
    const auto& knob = std::get<r::UiImage>(built().ui[1]);
    EXPECT_FLOAT_EQ(base.position.x + base.size.x * 0.5f, 200);
    EXPECT_FLOAT_EQ(knob.position.x + knob.size.x * 0.5f, 260);
}

}  // namespace
}  // namespace render_testing
