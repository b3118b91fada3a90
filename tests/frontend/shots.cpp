// frontend_shots OUT_DIR: pictures of the menu for a look by eye (not a test). Runs the
// real menu with the simulated ads and writes menu.png, rating.png, feedback.png, shop.png,
// shop_skin.png, ad.png and lobby.png into OUT_DIR.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/ads/simulated_sdk.hpp"
#include "engine/input/input_service.hpp"
#include "engine/platform/platform_service.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/ui_service.hpp"

namespace {

// Holds references to the runtime and the renderer, so both have to outlive it. The game carries
// on between calls: each picture shows the state that the clicks and waits before it left behind,
// and moving one step changes the later pictures.
struct Shooter {
    engine::Runtime& rt;
    engine::render::GlRenderer& gl;
    std::filesystem::path dir;
    void run(float s) { rt.run_seconds(s); }
    void click(const std::string& name) { engine::click_named_button(rt.world(), name); }
    // Presses the ad's close button whether or not its countdown is over.
    void close_ad() {
        // The cast gives null when the service is absent or is another kind of SDK, and the call
        // then does nothing.
        if (auto* sdk = dynamic_cast<engine::ads::SimulatedAdSdk*>(rt.world().service<engine::ads::AdSdk>()))
            sdk->close_showing();
    }
    bool shot(const std::string& name) {
        engine::render::RenderFrame frame;
        // The frame is built here on demand, because main switches off the frame building of the
        // run loop.
        rt.world().service<engine::RenderService>()->build_frame(rt.world(), frame);
        std::string error;
        std::string file = (dir / name).string();
        // The size matches the window and the set_screen_size call in main. Change all three
        // together, or the menu is laid out for one size and drawn at another.
        if (!gl.save_screenshot(frame, 1280, 720, file, error)) {
            std::fprintf(stderr, "frontend_shots: %s\n", error.c_str());
            return false;
        }
        std::printf("%s\n", file.c_str());
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frontend_shots OUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::filesystem::path data = dir / "data";
    // Emptying the data folder keeps settings saved by an earlier run from changing the pictures.
    // The PNG files sit one level up and stay until they are overwritten.
    std::filesystem::remove_all(data);

    engine::RunOptions o;
    o.assets_root = engine::find_assets_root(argv[0]);
    o.data_dir = data.string();
    o.set_prefs = {{"whatgold", 420}, {"char3", 1}, {"whatrate", 1}};
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    if (!rt) {
        std::fprintf(stderr, "frontend_shots: %s\n", error.c_str());
        return 1;
    }
    engine::World& w = rt->world();
    w.add_service(engine::ads::make_ad_service(w, o.assets_root));
    w.add_service(engine::platform::make_platform_service(w, o.assets_root, o.data_dir));

    engine::render::WindowOptions wo;
    wo.title = "frontend shots";
    wo.width = 1280;
    wo.height = 720;
    wo.hidden = true;
    wo.vsync = false;
    auto window = engine::render::Window::open(wo, error);
    // Declared after the window and so destroyed before it, while the OpenGL context still exists.
    std::unique_ptr<engine::render::GlRenderer> gl;
    // Tried only with an open window. If either step fails, gl stays null and error holds the
    // reason, so one check covers both.
    if (window) gl = engine::render::GlRenderer::create({}, error);
    if (!gl) {
        std::fprintf(stderr, "frontend_shots: cannot start OpenGL: %s\n", error.c_str());
        return 1;
    }
    auto* render = w.service<engine::RenderService>();
    render->set_build_frames(false);
    render->set_screen_size(1280, 720);

    Shooter s{*rt, *gl, dir};
    rt->start_scene(0, error);
    s.run(1.5f);
    bool ok = s.shot("menu.png");
    s.run(1.5f);
    s.click("Star4");
    // The call stands left of && so that the picture is still taken after an earlier failure,
    // while ok stays false.
    ok = s.shot("rating.png") && ok;
    s.click("Feedback");
    s.run(0.2f);
    ok = s.shot("feedback.png") && ok;
    s.click("CloseFeedback");
    s.click("Shop");
    s.run(0.7f);
    s.close_ad();
    s.run(1.0f);
    ok = s.shot("shop.png") && ok;
    // The five clicks come with no frame run between them; the wait afterwards lets the result
    // settle before the picture.
    for (int i = 0; i < 5; ++i) s.click("NextSkin");
    s.run(1.2f);
    ok = s.shot("shop_skin.png") && ok;
    s.click("BackFromSkins");
    s.run(0.5f);
    s.click("Play");
    s.run(0.8f);
    ok = s.shot("ad.png") && ok;
    s.close_ad();
    s.run(2.0f);
    ok = s.shot("lobby.png") && ok;
    return ok ? 0 : 1;
}
