// bench_window: what drawing costs, scene by scene, in a real window at 1280x720 (under
// Xvfb with Mesa's software renderer on these machines, so the times only compare scenes
// and changes; the draw-call counts are what carries over to a phone).
//   WindowFrame/<scene>  every ready scene: 4 s of frames at 1/60 s undrawn (the intro), then
//                        each iteration one whole frame: simulation, frame build, GL draw, swap.
//                        Counters: draw_calls, mesh_draws, mesh_batches per frame (means),
//                        render_cpu_ms (CPU time inside the renderer).
// Run: xvfb-run -a -s "-screen 0 1280x720x24" build-bench/bench/bench_window
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/scenes/bench_runtime.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/ui_service.hpp"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kIntroSeconds = 4;
constexpr int kFrames = 90;

render::Window* shared_window(std::string& error) {
    static std::unique_ptr<render::Window> window = [&] {
        render::WindowOptions wo;
        wo.title = "partyrun bench";
        wo.width = kWidth;
        wo.height = kHeight;
        wo.vsync = false;
        wo.resizable = false;
        return render::Window::open(wo, error);
    }();
    return window.get();
}

// Hands the scene's world a GL renderer that draws into the window.
bool attach_window(World& w, render::Window& window, std::string& error) {
    auto gl = render::GlRenderer::create({}, error);
    auto* rs = w.service<RenderService>();
    if (!gl || !rs) return false;
    rs->swap_renderer(std::move(gl));
    rs->set_present([&window] { window.swap_buffers(); });
    rs->set_screen_size(kWidth, kHeight);
    if (auto* in = w.service<InputService>()) in->set_screen_size(float(kWidth), float(kHeight));
    if (auto* ui = w.service<UiService>()) ui->set_screen_size({float(kWidth), float(kHeight)});
    return true;
}

void BM_WindowFrame(benchmark::State& state, int scene) {
    std::string error;
    render::Window* window = shared_window(error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto rt = bench::make_runtime();
    if (!attach_window(rt->world(), *window, error) || !rt->start_scene(scene, error)) {
        state.SkipWithError((error.empty() ? rt->world().error() : error).c_str());
        return;
    }
    World& w = rt->world();
    // The intro is simulated without drawing: software rendering would take minutes.
    w.service<RenderService>()->set_build_frames(false);
    if (!rt->run_seconds(kIntroSeconds)) {
        state.SkipWithError(w.error().c_str());
        return;
    }
    w.service<RenderService>()->set_build_frames(true);
    const render::Renderer& renderer = w.service<RenderService>()->renderer();
    double calls = 0, meshes = 0, batches = 0, render_ms = 0;
    for (auto _ : state) {
        w.frame(rt->frame_delta());
        const render::FrameStats& s = renderer.stats();
        calls += s.draw_calls;
        meshes += s.mesh_draws;
        batches += s.mesh_batches;
        render_ms += s.cpu_ms;
    }
    if (!w.error().empty()) state.SkipWithError(w.error().c_str());
    const double n = double(state.iterations());
    state.counters["draw_calls"] = calls / n;
    state.counters["mesh_draws"] = meshes / n;
    state.counters["mesh_batches"] = batches / n;
    state.counters["render_cpu_ms"] = render_ms / n;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const bench::ReadyScene& s : bench::ready_scenes(false))
        benchmark::RegisterBenchmark(("BM_WindowFrame/" + s.name).c_str(), BM_WindowFrame, s.index)
            ->Iterations(kFrames)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::remove_data_dir();
    return 0;
}
