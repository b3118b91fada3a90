// render_demo: renders the sample course scene to a PNG and reports draw calls and frame
// times. Usage: render_demo [out.png] [width] [height] [timed_frames] [extra_boxes] [noshadow]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_scene.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/window.hpp"

int main(int argc, char** argv) {
    using namespace engine::render;
    const std::string out = argc > 1 ? argv[1] : "/tmp/render_demo.png";
    // atoi gives 0 for text that is not a number; the default is used only when the argument is
    // absent.
    const int w = argc > 2 ? std::atoi(argv[2]) : 1280;
    const int h = argc > 3 ? std::atoi(argv[3]) : 720;
    const int frames = argc > 4 ? std::atoi(argv[4]) : 30;
    const int extra = argc > 5 ? std::atoi(argv[5]) : 0;
    // Compared as a std::string, since == on the raw argument would compare pointers.
    const bool shadows = !(argc > 6 && std::string(argv[6]) == "noshadow");

    std::string error;
    WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.hidden = true;
    // With vsync on, the timings would show the display's refresh rate instead of the work done.
    wo.vsync = false;
    // The window comes before the renderer because GL calls need a context. Declared first, it is
    // also destroyed last.
    auto window = Window::open(wo, error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    auto renderer = GlRenderer::create({}, error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    RenderFrame frame = demo::make_demo_frame(w, h);
    if (extra > 0) demo::add_crowd_of_boxes(frame, extra);
    frame.shadows.enabled = shadows;
    if (!renderer->save_screenshot(frame, w, h, out, error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    // Read before the timed loop, so these counts belong to the screenshot.
    const FrameStats s = renderer->stats();
    std::printf("%s, driver %s\n", renderer->describe().c_str(), window->video_driver().c_str());
    std::printf("wrote %s (%dx%d): %d mesh draws in %d batches, %d particles, %d ui items, %d draw calls\n",
                out.c_str(), w, h, s.mesh_draws, s.mesh_batches, s.particle_draws, s.ui_items, s.draw_calls);

    // Timed frames: render + read back forces the GPU (llvmpipe here) to finish each frame.
    std::vector<double> ms;
    // One image serves every timed frame.
    Image image;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        renderer->read_pixels(frame, w, h, image, error);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // With a frame count of 0 the list is empty, and front() and the median would read past its
    // end.
    if (!ms.empty()) {
        // Sorting puts the minimum first and the median in the middle; with 30 frames, index 15 is
        // the upper of the two middle values. The CPU time printed beside them is that of the last
        // frame alone.
        std::sort(ms.begin(), ms.end());
        std::printf("frame (render + readback) over %d frames: median %.2f ms, min %.2f ms, cpu submit %.3f ms\n",
                    frames, ms[ms.size() / 2], ms.front(), renderer->stats().cpu_ms);
    }
    return 0;
}
