// bench_nav: our navigation layer against Detour driven directly, on level-like courses.
//   CrowdUpdate/N       one update(1/60) through engine::nav::Crowd and one raw dtCrowd::update
//                       for the same N agents, interleaved frame by frame (Time = our layer;
//                       counters give both medians and their ratio)
//   FirstUpdate/N       the update that solves N fresh full-course path requests
//   RemainingDistance/N reading remaining_distance for N agents after an update
//   Bake/...            baking the 200 m x 20 m level and a 400 m x 30 m course with ~300 boxes
// Pin it for stable numbers: taskset -c 2 build/bench/bench_nav
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench_course.hpp"
#include "engine/nav/baseline/raw_crowd_baseline.hpp"
#include "engine/nav/nav_crowd.hpp"

namespace {

using namespace engine;
using namespace engine::nav;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 30;
const bench::CourseLayout kLevel{.length = 200, .width = 20, .obstacles = 30, .seed = 7};
const bench::CourseLayout kLongCourse{.length = 400, .width = 30, .obstacles = 250, .seed = 11};

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Takes its samples by value, so the sort leaves the caller's vector in frame order. An even count
// picks the upper of the two middle samples: with 600 frames the result is v[300], the 301st
// smallest. An empty vector gives 0 instead of an out-of-range read.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Bakes kLevel on the first call and keeps the mesh until the program exits, so the callers share
// one mesh and the bake is over before their clocks start. There is no benchmark state to report
// through here, so a failed bake prints its error and aborts.
const NavMesh& level_mesh() {
    static const std::unique_ptr<NavMesh> mesh = [] {
        BakeResult r = bake(bench::make_course(kLevel).input);
        if (!r) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            std::abort();
        }
        // A member of a local is not moved implicitly on return, and a unique_ptr cannot be
        // copied, so the move has to be spelled out.
        return std::move(r.mesh);
    }();
    return *mesh;
}

// The same agents, starts and goals in our layer and in raw Detour.
struct Scenario {
    Crowd ours;
    RawCrowdBaseline raw;
    std::vector<AgentId> ids;
    std::vector<int> raw_ids;

    // Adds agent i to both crowds and stores its two handles at the same index, which the drift
    // check relies on. Starts and goals come from kLevel, so the mesh passed in must be baked from
    // that layout.
    Scenario(const NavMesh& mesh, int count) : ours(mesh), raw(mesh, CrowdSettings{}.max_agents, 1.0f) {
        const auto starts = bench::start_grid(kLevel, count, 1.2f);
        const auto goals = bench::goal_spread(kLevel, count);
        for (int i = 0; i < count; ++i) {
            const AgentId id = ours.add_agent(starts[i]);
            if (!ours.is_on_navmesh(id)) {
                std::fprintf(stderr, "start %d is off the mesh\n", i);
                std::abort();
            }
            // The raw agent starts where our layer actually put its twin, not at starts[i], so the
            // two simulations begin from the same point.
            const int r = raw.add_agent(ours.position(id), AgentParams{});
            ours.set_destination(id, goals[i]);
            raw.set_destination(r, goals[i]);
            ids.push_back(id);
            raw_ids.push_back(r);
        }
    }
};

struct UpdateMedians {
    double ours_ms = 0, raw_ms = 0;
};
// Keyed by agent count; BM_CrowdUpdate writes it and print_summary reads it after the runs. A
// repeated case overwrites its entry, so the last repetition counts.
std::map<int, UpdateMedians> g_update_medians;

void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scenario s(level_mesh(), count);
    for (int i = 0; i < kWarmupFrames; ++i) {  // our first update solves the paths raw was handed
        s.ours.update(kFrame);
        s.raw.update(kFrame);
    }
    std::vector<double> ours, raw;
    bool ours_first = true;  // alternate, so neither side always runs on the other's warm cache
    for (auto _ : state) {
        double ours_s = 0, raw_s = 0;
        for (int side = 0; side < 2; ++side) {
            // With ours_first true, side 0 is ours and side 1 raw; with it false, side 0 is raw
            // and side 1 ours. Either way both run exactly once per frame.
            const bool run_ours = (side == 0) == ours_first;
            const auto t0 = Clock::now();
            if (run_ours)
                s.ours.update(kFrame);
            else
                s.raw.update(kFrame);
            (run_ours ? ours_s : raw_s) = seconds(t0, Clock::now());
        }
        ours_first = !ours_first;
        ours.push_back(ours_s);
        raw.push_back(raw_s);
        // Only our share becomes the Time column; the raw run of the same iteration shows up in
        // the counters alone.
        state.SetIterationTime(ours_s);
    }
    double drift = 0;  // how far the two simulations have drifted apart
    for (std::size_t i = 0; i < s.ids.size(); ++i)
        drift = std::max(drift, static_cast<double>(distance(s.ours.position(s.ids[i]), s.raw.position(s.raw_ids[i]))));
    state.counters["max_drift_m"] = drift;
    const UpdateMedians m{median(ours) * 1e3, median(raw) * 1e3};
    g_update_medians[count] = m;
    state.counters["ours_ms"] = m.ours_ms;
    state.counters["raw_ms"] = m.raw_ms;
    state.counters["ratio"] = m.ours_ms / m.raw_ms;
}
BENCHMARK(BM_CrowdUpdate)->Arg(31)->Arg(310)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// Builds a new Scenario in each iteration, because its path requests are fresh only until the
// first update. The set-up happens before t0, so manual time leaves it out of the result.
void BM_FirstUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Scenario s(level_mesh(), count);
        const auto t0 = Clock::now();
        s.ours.update(kFrame);
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
}
BENCHMARK(BM_FirstUpdate)->Arg(31)->Arg(310)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RemainingDistance(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scenario s(level_mesh(), count);
    for (int i = 0; i < kWarmupFrames; ++i) s.ours.update(kFrame);
    float sink = 0;
    for (auto _ : state) {
        s.ours.update(kFrame);  // invalidates the cached distances
        const auto t0 = Clock::now();
        for (AgentId id : s.ids) sink += s.ours.remaining_distance(id);
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    // Using the sum keeps the compiler from dropping the timed reads as dead code.
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_RemainingDistance)->Arg(31)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Runs on the library's own timer, so the loop holds just the bake, the read of its polygon count
// and the release of the result; the course is made beforehand.
void BM_Bake(benchmark::State& state, bench::CourseLayout layout, RegionPartition partition) {
    const bench::Course course = bench::make_course(layout);
    NavBuildSettings settings;
    settings.partition = partition;
    int polygons = 0;
    for (auto _ : state) {
        BakeResult r = bake(course.input, settings);
        if (!r) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        polygons = r.mesh->stats().polygon_count;
    }
    state.counters["boxes"] = course.boxes;
    state.counters["polygons"] = polygons;
}
BENCHMARK_CAPTURE(BM_Bake, Level200x20, kLevel, RegionPartition::watershed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bake, Course400x30, kLongCourse, RegionPartition::watershed)->Unit(benchmark::kMillisecond);
// Same course as the case above, so only the region partition differs.
BENCHMARK_CAPTURE(BM_Bake, Course400x30Monotone, kLongCourse, RegionPartition::monotone)
    ->Unit(benchmark::kMillisecond);

// Prints nothing unless both sizes ran, for instance when a filter left one out. Growth divides
// the 310-agent median by the 31-agent one, so 10x means the cost rose in step with the agent
// count.
void print_summary() {
    const auto small = g_update_medians.find(31), large = g_update_medians.find(310);
    if (small == g_update_medians.end() || large == g_update_medians.end()) return;
    const UpdateMedians a = small->second, b = large->second;
    std::printf("\nupdate(1/60) medians        31 agents    310 agents   growth 31->310\n");
    std::printf("  our layer                %8.3f ms  %8.3f ms   %6.2fx\n", a.ours_ms, b.ours_ms, b.ours_ms / a.ours_ms);
    std::printf("  raw dtCrowd::update      %8.3f ms  %8.3f ms   %6.2fx\n", a.raw_ms, b.raw_ms, b.raw_ms / a.raw_ms);
    std::printf("  ratio ours / raw         %8.3f     %8.3f\n", a.ours_ms / a.raw_ms, b.ours_ms / b.raw_ms);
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
