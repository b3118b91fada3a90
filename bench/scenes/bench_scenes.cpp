// bench_scenes: what a player waits for and what a headless run costs, on the real assets.
//   SceneLoad/<scene>      one ready scene of assets/build_settings.json: file read, objects built
//                          and awake (World::perform_pending_load), then the navmesh bake; counters
//                          give the median load and bake CPU times apart, the object and polygon counts
//   HeadlessRound/<level>  a whole round of each ready level at 1/60 s frames, as `partyrun run`
//                          does, until the round hands over to the results (at most 240 s of game
//                          time); counter sim_s_per_cpu_s = simulated seconds per second of CPU time
// Pin it for stable numbers: taskset -c 2 build/bench/bench_scenes
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/scenes/bench_runtime.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/navigation_service.hpp"

namespace {

using namespace engine;
using bench::median;

constexpr double kMaxRoundSeconds = 240;
constexpr int kLoadRepeats = 15;

void BM_SceneLoad(benchmark::State& state, int build_index) {
    std::vector<double> loads, bakes;
    std::size_t objects = 0;
    int polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = bench::make_runtime();
        std::string error;
        if (!rt->start_scene(build_index, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto* nav = rt->world().service<NavigationService>();
        state.ResumeTiming();
        // Thread CPU time: on a shared machine the wall clock also counts the other programs' turns.
        const double t0 = bench::thread_cpu_seconds();
        const bool loaded = rt->world().perform_pending_load();
        const double t1 = bench::thread_cpu_seconds();
        const nav::NavMesh* mesh = nav ? nav->mesh() : nullptr;
        const double t2 = bench::thread_cpu_seconds();
        state.PauseTiming();
        if (!loaded) {
            state.SkipWithError(rt->world().error().c_str());
            return;
        }
        loads.push_back(t1 - t0);
        bakes.push_back(t2 - t1);
        objects = rt->world().objects().size();
        polygons = mesh ? mesh->stats().polygon_count : 0;
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = median(loads) * 1e3;
    state.counters["bake_ms"] = median(bakes) * 1e3;
    state.counters["objects"] = double(objects);
    state.counters["polygons"] = polygons;
}

void BM_HeadlessRound(benchmark::State& state, int level) {
    std::vector<double> cpu, simulated;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = bench::make_runtime();
        std::string error;
        if (!rt->start_scene(level, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        const double c0 = bench::process_cpu_seconds();
        bool ok = rt->run_frames(1);
        // The round is over when the level hands over to the results scene.
        while (ok && rt->world().active_scene_index() == level && rt->world().time().time < kMaxRoundSeconds)
            ok = rt->run_frames(1);
        const double c1 = bench::process_cpu_seconds();
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(rt->world().error().c_str());
            return;
        }
        cpu.push_back(c1 - c0);
        simulated.push_back(rt->world().time().time);
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = median(cpu);
    state.counters["round_s"] = median(simulated);
    state.counters["sim_s_per_cpu_s"] = median(simulated) / median(cpu);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const bench::ReadyScene& s : bench::ready_scenes(false))
        // A fixed count: each iteration also builds a runtime untimed, which a time target would multiply.
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + s.name).c_str(), BM_SceneLoad, s.index)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kLoadRepeats);
    for (const bench::ReadyScene& s : bench::ready_scenes(true))
        benchmark::RegisterBenchmark(("BM_HeadlessRound/" + s.name).c_str(), BM_HeadlessRound, s.index)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::remove_data_dir();
    return 0;
}
