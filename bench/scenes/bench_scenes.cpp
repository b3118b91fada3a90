// bench_scenes: what a player waits for and what a headless run costs, on the real assets.
//   SceneLoad/<scene>   one scene of assets/build_settings.json: file read, objects built and
//                       awake (World::perform_pending_load), then the navmesh bake; counters give
//                       the median load and bake times apart, the object and polygon counts
//   HeadlessRound/...   120 s of game time from level 1 at 1/60 s frames, as `partyrun run` does;
//                       counter sim_s_per_cpu_s = simulated seconds per second of process CPU time
// Pin it for stable numbers: taskset -c 2 build/bench/bench_scenes
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/nav/navigation_service.hpp"
#include "engine/runtime/runtime.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kRoundSeconds = 120;
constexpr int kLoadRepeats = 15;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string assets_root() {
    if (const char* env = std::getenv("PARTYRUN_ASSETS"); env && *env) return env;
    return PARTYRUN_BENCH_ASSETS;
}

// A settings folder of our own, so no run touches the player's saved settings.
const std::string& data_dir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "partyrun-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

std::unique_ptr<Runtime> make_runtime() {
    RunOptions o;
    o.assets_root = assets_root();
    o.data_dir = data_dir();
    std::string error;
    auto rt = Runtime::create(o, error);
    if (!rt) {
        std::fprintf(stderr, "bench_scenes: %s\n", error.c_str());
        std::abort();
    }
    return rt;
}

void BM_SceneLoad(benchmark::State& state, int build_index) {
    std::vector<double> loads, bakes;
    std::size_t objects = 0;
    int polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = make_runtime();
        std::string error;
        if (!rt->start_scene(build_index, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto* nav = rt->world().service<NavigationService>();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const bool loaded = rt->world().perform_pending_load();
        const auto t1 = Clock::now();
        const nav::NavMesh* mesh = nav ? nav->mesh() : nullptr;
        const auto t2 = Clock::now();
        state.PauseTiming();
        if (!loaded) {
            state.SkipWithError(rt->world().error().c_str());
            return;
        }
        loads.push_back(seconds(t0, t1));
        bakes.push_back(seconds(t1, t2));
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

void BM_HeadlessRound(benchmark::State& state) {
    std::vector<double> cpu;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = make_runtime();
        std::string error;
        if (!rt->start_scene(1, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        const double c0 = process_cpu_seconds();
        const bool ok = rt->run_seconds(kRoundSeconds);
        const double c1 = process_cpu_seconds();
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError(rt->world().error().c_str());
            return;
        }
        cpu.push_back(c1 - c0);
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = median(cpu);
    state.counters["sim_s_per_cpu_s"] = kRoundSeconds / median(cpu);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        auto rt = make_runtime();
        for (const SceneEntry& s : rt->world().build_settings().scenes)
            // A fixed count: each iteration also builds a runtime untimed, which a time target would multiply.
            benchmark::RegisterBenchmark(("BM_SceneLoad/" + s.name).c_str(), BM_SceneLoad, s.index)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kLoadRepeats);
    }
    benchmark::RegisterBenchmark("BM_HeadlessRound/level1_120s", BM_HeadlessRound)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data_dir(), ec);
    return 0;
}
