// render_service_timing: a world of ~600 boxes, a few runners, particles and a HUD, run through
// the render service. Prints the cost of the render phase headless (null renderer: no frame is
// built) and with the OpenGL renderer offscreen (frame build + render + read back).
// Usage: render_service_timing [boxes] [frames] [width] [height]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/render/components.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/ui_service.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Times one generated scene twice, first with a renderer that draws nothing and then through
// OpenGL in a hidden window, and prints median costs per frame. Both passes set up in the same
// order: a World receives the input, UI and render services, then build_world fills it. The world
// takes ownership of the render service, so each pass keeps a raw pointer to it, valid while that
// world lives. Without OpenGL the program exits with 1, after the headless figures are printed.
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void build_world(engine::World& w, int boxes) {
    auto mat = [&](const char* name, engine::Color c, int pattern) {
        auto m = std::make_shared<engine::Material>();
        m->name = name;
        m->color = c;
        m->color2 = {1, 1, 1, 1};
        m->pattern = pattern;
        w.register_material(m);
        return m;
    };
    engine::MaterialRef mats[] = {mat("a", {0.95f, 0.3f, 0.3f}, 0), mat("b", {0.3f, 0.5f, 1}, 2),
                                  mat("c", {1, 0.85f, 0.25f}, 6), mat("d", {0.5f, 0.85f, 0.4f}, 0)};
    auto* cam = w.create_object("Cam");
    cam->set_tag(engine::Name("MainCamera"));
    cam->transform().set_position({0, 12, -25});
    cam->transform().set_euler_angles({25, 0, 0});
    cam->add_component<engine::Camera>();
    auto* sun = w.create_object("Sun");
    sun->transform().set_euler_angles({50, -30, 0});
    sun->add_component<engine::Light>();
    // The smallest square grid that holds the boxes: for 600, sqrt is about 24.49, so side is 25
    // and 24 rows are filled. With 0 boxes side is 0, but the loop that divides by it does not
    // run.
    int side = int(std::ceil(std::sqrt(double(boxes))));
    for (int i = 0; i < boxes; ++i) {
        auto* o = w.create_object("box");
        // Column i % side and row i / side, with x shifted left by half the grid width. For side
        // 25, box 26 is in column 1 of row 1: x = 2.2 - 27.5 = -25.3, y = (182 % 3) * 0.5 = 1 and
        // z = 2.2.
        o->transform().set_position({float(i % side) * 2.2f - side * 1.1f, float((i * 7) % 3) * 0.5f,
                                     float(i / side) * 2.2f});
        o->add_component<engine::MeshRenderer>()->set_material(mats[i % 4]);
    }
    for (int i = 0; i < 16; ++i) {
        auto* r = w.create_object("runner");
        r->transform().set_position({float(i % 8) * 2 - 8, 0, float(i / 8) * 3});
        auto* body = w.create_object("body", r);
        body->transform().set_local_position({0, 1.1f, 0});
        body->transform().set_local_scale({1.3f, 2.1f, 1.2f});
        auto* mr = body->add_component<engine::MeshRenderer>();
        mr->set_mesh("sphere");
        mr->blob_shadow = true;
        mr->set_material(mats[2]);
    }
    auto* fx = w.create_object("fx")->add_component<engine::ParticleSystem>();
    fx->loop = true;
    fx->count = 60;
    fx->play();
    auto* canvas = w.create_object("Canvas");
    for (int i = 0; i < 6; ++i) {
        auto* e = w.create_object("hud", canvas);
        auto* rect = e->add_component<engine::UiRect>();
        // Two columns of three, mirrored by the sign of the x offset: i = 5 is anchored top-right
        // with offset -140 and 60 + 90 * 2 = 240.
        rect->set_anchor(i % 2 ? "top-right" : "top-left");
        rect->offset = {i % 2 ? -140.0f : 140.0f, 60.0f + 90.0f * float(i / 2)};
        rect->size = {220, 72};
        e->add_component<engine::Image>()->set_color({0.1f, 0.12f, 0.23f, 0.8f});
        e->add_component<engine::Text>()->set_text("12/32");
    }
    w.create_object("Player")->set_tag(engine::Name("Player"));
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper of
// the two middle values: with 60 samples, index 30, the 31st smallest. No samples, as with a frame
// count of 0, gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int boxes = argc > 1 ? std::atoi(argv[1]) : 600;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
    const int width = argc > 3 ? std::atoi(argv[3]) : 1280;
    const int height = argc > 4 ? std::atoi(argv[4]) : 720;
    auto dir = std::filesystem::temp_directory_path().string();

    {  // Headless: the render phase with the null renderer.
        engine::World w(dir);
        w.add_service(engine::make_input_service(w));
        w.add_service(engine::make_ui_service(w));
        auto rs = engine::make_render_service(w, std::make_unique<engine::render::NullRenderer>());
        engine::RenderService* service = rs.get();
        w.add_service(std::move(rs));
        build_world(w, boxes);
        std::vector<double> render_ms, frame_ms, build_ms;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            service->render(w);
            render_ms.push_back(ms_since(t0));
            t0 = Clock::now();
            w.frame(1.0f / 60.0f);
            frame_ms.push_back(ms_since(t0));
        }
        // What building would cost if a renderer wanted the frames (for comparison).
        engine::render::RenderFrame f;
        // Each pass refills the same f, so the mesh and UI counts printed below are those of the
        // last build.
        for (int i = 0; i < frames; ++i) {
            service->build_frame(w, f);
            build_ms.push_back(service->last_build_ms());
        }
        std::printf("headless, %d boxes: render phase median %.4f ms (no frame built); whole world frame %.3f ms; "
                    "a frame build would cost %.3f ms (%zu meshes, %zu ui items)\n",
                    boxes, median(render_ms), median(frame_ms), median(build_ms), f.meshes.size(), f.ui.size());
    }

    // Windowed: the OpenGL renderer offscreen.
    std::string error;
    engine::render::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    // A swap that waited for the display's refresh would put that wait into the frame times.
    wo.vsync = false;
    auto window = engine::render::Window::open(wo, error);
    std::unique_ptr<engine::render::GlRenderer> gl;
    if (window) gl = engine::render::GlRenderer::create({}, error);
    if (!gl) {
        std::fprintf(stderr, "render_service_timing: no OpenGL: %s\n", error.c_str());
        return 1;
    }
    // Printed now because gl is moved into the render service below and is null afterwards.
    std::printf("%s, driver %s\n", gl->describe().c_str(), window->video_driver().c_str());
    // Declared after window, so it is destroyed first and takes the renderer with it while the
    // window still exists.
    engine::World w(dir);
    w.add_service(engine::make_input_service(w));
    w.add_service(engine::make_ui_service(w));
    auto rs = engine::make_render_service(w, std::move(gl));
    engine::RenderService* service = rs.get();
    service->set_screen_size(width, height);
    engine::render::Image image;
    service->set_present([&] {
        // Reading the pixels back makes the software rasteriser finish the frame inside the timing.
        window->read_back_buffer(image, error);
        // The swap comes last because the back buffer's content is undefined after it.
        window->swap_buffers();
    });
    w.add_service(std::move(rs));
    build_world(w, boxes);
    std::vector<double> frame_ms, build_ms;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        w.frame(1.0f / 60.0f);
        frame_ms.push_back(ms_since(t0));
        build_ms.push_back(service->last_build_ms());
    }
    // One reading after the loop, so these figures are not medians like the two times printed
    // before them.
    const auto& s = service->renderer().stats();
    std::printf("windowed %dx%d offscreen, %d boxes: frame median %.2f ms (build %.3f ms, renderer cpu %.3f ms), "
                "%d mesh draws, %d batches, %d draw calls\n",
                width, height, boxes, median(frame_ms), median(build_ms), s.cpu_ms, s.mesh_draws, s.mesh_batches,
                s.draw_calls);
    return 0;
}
