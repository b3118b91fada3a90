// bench_nav_components: the game-facing layer (NavigationService + NavMeshAgent
// components in a World) against raw dtCrowd::update, and scene bakes from colliders.
//   ServiceUpdate/N   one NavigationService::navigation(1/60) for N NavMeshAgents (warp checks,
//                     one crowd update, transform writes) and one raw dtCrowd::update for the
//                     same N agents, interleaved frame by frame (Time = our layer; counters
//                     give both medians and their ratio)
//   SceneBake/...     navigation::rebuild on a level built from BoxColliders: geometry
//                     collection from the components plus the bake
// Pin it for stable numbers: taskset -c 2 build/bench/bench_nav_components
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "bench_course.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/baseline/raw_crowd_baseline.hpp"
#include "engine/nav/components.hpp"
#include "engine/physics/components.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 30;
// Same values as the layouts in bench_nav.cpp, so both programs work on the same two courses.
const nav::bench::CourseLayout kLevel{.length = 200, .width = 20, .obstacles = 30, .seed = 7};
const nav::bench::CourseLayout kLongCourse{.length = 400, .width = 30, .obstacles = 250, .seed = 11};

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Sorts its own copy; for 600 samples it returns index 300, the upper middle one, and for none it
// returns 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A World holding the course as static box colliders, with the navigation service.
struct LevelWorld {
    World world{std::filesystem::temp_directory_path().string()};
    NavigationService* nav = nullptr;

    // Adds the service, then one object per course shape. The course's triangle soup is left
    // unused, so a bake has to get its geometry from the colliders. No bake happens here: callers
    // must run navigation::rebuild before they use nav->mesh().
    explicit LevelWorld(const nav::bench::CourseLayout& layout) {
        world.add_service(make_navigation_service(world));
        nav = world.service<NavigationService>();
        const nav::bench::Course course = nav::bench::make_course(layout);
        for (const auto& b : course.shapes) {
            GameObject* o = world.create_object("box");
            o->transform().set_position(b.centre);
            o->transform().set_rotation(b.rotation);
            o->add_component<BoxCollider>()->set_size(b.size);
        }
    }
};

struct UpdateMedians {
    double ours_ms = 0, raw_ms = 0;
};
// Filled by BM_ServiceUpdate under the agent count and read by print_summary; a case that skips
// with an error leaves no new entry.
std::map<int, UpdateMedians> g_update_medians;

void BM_ServiceUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LevelWorld level(kLevel);
    // Has to come before the raw crowd, which is built on the service's mesh, and before the
    // agents, which are checked for being on it as soon as they are added.
    if (!navigation::rebuild(level.world)) {
        state.SkipWithError(level.nav->bake_error().c_str());
        return;
    }
    nav::RawCrowdBaseline raw(*level.nav->mesh(), nav::CrowdSettings{}.max_agents, 1.5f);
    const auto starts = nav::bench::start_grid(kLevel, count, 1.2f);
    const auto goals = nav::bench::goal_spread(kLevel, count);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject* o = level.world.create_object("runner");
        // Set before the component is added, because the on-mesh check follows at once with no
        // frame in between.
        o->transform().set_position(starts[i]);
        auto* a = o->add_component<NavMeshAgent>();
        if (!a->is_on_navmesh()) {
            state.SkipWithError("a start is off the mesh");
            return;
        }
        // Read back from the transform after the component was added, so the raw agent starts from
        // the same place as its twin.
        const int r = raw.add_agent(a->transform().position(), nav::AgentParams{});
        a->set_destination(goals[i]);
        raw.set_destination(r, goals[i]);
        agents.push_back(a);
    }
    // Half a second of simulation on both sides before timing, so start-up work stays out of the
    // samples.
    for (int i = 0; i < kWarmupFrames; ++i) {
        level.nav->navigation(level.world, kFrame);
        raw.update(kFrame);
    }
    std::vector<double> ours, raws;
    bool ours_first = true;
    for (auto _ : state) {
        double ours_s = 0, raw_s = 0;
        for (int side = 0; side < 2; ++side) {
            // The comparison gives side 0 to whichever goes first this frame and side 1 to the
            // other; the flip after the inner loop makes each of them the opener in 300 of the 600
            // frames.
            const bool run_ours = (side == 0) == ours_first;
            const auto t0 = Clock::now();
            if (run_ours)
                level.nav->navigation(level.world, kFrame);
            else
                raw.update(kFrame);
            (run_ours ? ours_s : raw_s) = seconds(t0, Clock::now());
        }
        ours_first = !ours_first;
        ours.push_back(ours_s);
        raws.push_back(raw_s);
        state.SetIterationTime(ours_s);
    }
    // Seconds become milliseconds; medians keep a few interrupted frames from swaying the ratio.
    const UpdateMedians m{median(ours) * 1e3, median(raws) * 1e3};
    g_update_medians[count] = m;
    state.counters["ours_ms"] = m.ours_ms;
    state.counters["raw_ms"] = m.raw_ms;
    state.counters["ratio"] = m.ours_ms / m.raw_ms;
    // The starts are near z = 3 and the goals near the far end, so a mean that stays close to 3
    // would show that agent movement never reached the transforms.
    float z = 0;
    for (auto* a : agents) z += a->transform().position().z;
    state.counters["mean_z"] = z / float(count);  // the transforms really moved
}
BENCHMARK(BM_ServiceUpdate)->Arg(31)->Arg(310)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// Builds the world once and bakes it again in each iteration. The time includes gathering the
// colliders, unlike BM_Bake in bench_nav.cpp, which starts from ready triangles.
void BM_SceneBake(benchmark::State& state, nav::bench::CourseLayout layout) {
    LevelWorld level(layout);
    int polygons = 0;
    for (auto _ : state) {
        if (!navigation::rebuild(level.world)) {
            state.SkipWithError(level.nav->bake_error().c_str());
            return;
        }
        polygons = level.nav->mesh()->stats().polygon_count;
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK_CAPTURE(BM_SceneBake, Level200x20, kLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneBake, Course400x30, kLongCourse)->Unit(benchmark::kMillisecond);

// Needs both sizes in the map; a run filtered to one size returns before the divisions and prints
// nothing.
void print_summary() {
    const auto small = g_update_medians.find(31), large = g_update_medians.find(310);
    if (small == g_update_medians.end() || large == g_update_medians.end()) return;
    const UpdateMedians a = small->second, b = large->second;
    std::printf("\nnavigation(1/60) medians       31 agents    310 agents\n");
    std::printf("  service + components        %8.3f ms  %8.3f ms\n", a.ours_ms, b.ours_ms);
    std::printf("  raw dtCrowd::update         %8.3f ms  %8.3f ms\n", a.raw_ms, b.raw_ms);
    std::printf("  ratio ours / raw            %8.3f     %8.3f\n", a.ours_ms / a.raw_ms, b.ours_ms / b.raw_ms);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_summary();
    return 0;
}
