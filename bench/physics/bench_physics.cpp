// One physics step of a level-like course, through our layer and on raw Bullet,
// for 31 and 310 runners, in the same run so the overhead reads as a ratio.
//
//   taskset -c 2 build/bench/bench_physics
//
// Prints the usual table, then one summary line with the layer/raw ratios and the
// 31 -> 310 growth of each. Each case runs 2000 steps per repetition; the summary
// uses the median over repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "course_scene.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/raw_baseline.hpp"

namespace {

using namespace engine;
using namespace engine::physics;
using bench_physics::drive_velocity;
using bench_physics::make_course;

// 50 steps make one simulated second, so settling takes 0.5 s and the measured part 40 s.
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 25;
// Google Benchmark puts this count into each case name, and main looks the results up with
// "iterations:2000", so a change here needs the same change there.
constexpr int kMeasuredSteps = 2000;

// The course built straight on PhysicsWorld. Layers are 0 for solid boxes, 1 for triggers and 2
// for runners, the same numbers ComponentCourse uses.
struct LayerCourse {
    PhysicsWorld world{kStep};
    std::vector<BodyId> runners;

    explicit LayerCourse(const CourseScene& scene) {
        for (const CourseBox& box : scene.boxes) {
            ColliderDesc d;
            d.shape = ShapeDesc::box(box.half_extents);
            d.position = box.centre;
            d.is_trigger = box.trigger;
            d.layer = box.trigger ? 1 : 0;
            world.add_collider(d);
        }
        for (Vec3 at : scene.runners) {
            BodyDesc b;
            b.position = at;
            b.never_sleep = true;
            // Only turning about the vertical axis stays free, so a capsule cannot tip over while
            // it is driven.
            b.freeze_rotation = {true, false, true};
            const BodyId body = world.create_body(b);
            ColliderDesc c;
            c.body = body;
            c.shape = ShapeDesc::capsule(scene.runner_radius, scene.runner_height);
            c.layer = 2;
            world.add_collider(c);
            runners.push_back(body);
        }
    }

    // Sets the drive, then steps. Passing each runner's current vertical speed back through
    // drive_velocity leaves falling to the simulation; a fixed value would wipe out what earlier
    // steps built up. n picks the driving direction, so callers count it up by one per call.
    void step(int n) {
        for (size_t r = 0; r < runners.size(); ++r)
            world.set_velocity(runners[r], drive_velocity(r, n, world.velocity(runners[r]).y));
        world.step(kStep);
    }
};

// The same course as game objects: static BoxColliders, Rigidbody + CapsuleCollider
// runners; one World frame of 0.02 s is one physics step with sync and dispatch.
struct ComponentCourse {
    World world{"/nonexistent-bench-assets"};
    std::vector<Rigidbody*> runners;

    explicit ComponentCourse(const CourseScene& scene) {
        world.add_service(make_physics_service(world));
        for (const CourseBox& box : scene.boxes) {
            GameObject* o = world.create_object(box.trigger ? "zone" : "box");
            o->set_layer(box.trigger ? 1 : 0);
            o->transform().set_position(box.centre);
            auto* c = o->add_component<BoxCollider>();
            // set_size takes full edge lengths while the scene stores half extents: a floor tile
            // of {10, 0.5, 1} becomes 20 x 1 x 2 m.
            c->set_size(box.half_extents * 2.0f);
            c->set_trigger(box.trigger);
        }
        for (Vec3 at : scene.runners) {
            GameObject* o = world.create_object("runner");
            o->set_layer(2);
            o->transform().set_position(at);
            auto* rb = o->add_component<Rigidbody>();
            rb->set_constraints(FreezeRotationX | FreezeRotationZ);
            auto* c = o->add_component<CapsuleCollider>();
            c->set_radius(scene.runner_radius);
            c->set_height(scene.runner_height);
            runners.push_back(rb);
        }
    }

    // Same drive as LayerCourse, but set on the Rigidbody components ahead of the frame, so that
    // the frame's physics step uses it.
    void step(int n) {
        for (size_t r = 0; r < runners.size(); ++r)
            runners[r]->set_velocity(drive_velocity(r, n, runners[r]->velocity().y));
        world.frame(kStep);
    }
};

// Wraps the raw Bullet course so it takes the same drive and step length as the other two. Runners
// are addressed by plain index, 0 to count - 1.
struct RawCourse {
    RawBulletCourse course;
    size_t count;

    explicit RawCourse(const CourseScene& scene) : course(scene), count(scene.runners.size()) {}

    void step(int n) {
        for (size_t r = 0; r < count; ++r)
            course.set_runner_velocity(r, drive_velocity(r, n, course.runner_velocity(r).y));
        course.step(kStep);
    }
};

// The step number runs on from settling, so measuring starts at step 25 and the first turn comes
// at step 500. The other two cases count the same way, so all three ask for the same horizontal
// velocity at a given step.
void BM_LayerStep(benchmark::State& state) {
    LayerCourse course(make_course(size_t(state.range(0))));
    int n = 0;
    for (; n < kSettleSteps; ++n) course.step(n);
    size_t reports = 0;
    for (auto _ : state) {
        course.step(n++);
        // Sampled after each step and inside the timed loop, as the other two cases sample theirs.
        reports += course.world.events().size();
    }
    state.counters["reports/step"] = double(reports) / double(state.iterations());
}

void BM_ComponentStep(benchmark::State& state) {
    ComponentCourse course(make_course(size_t(state.range(0))));
    int n = 0;
    for (; n < kSettleSteps; ++n) course.step(n);
    size_t reports = 0;
    for (auto _ : state) {
        course.step(n++);
        reports += course.world.service<PhysicsService>()->physics_world().events().size();
    }
    state.counters["reports/step"] = double(reports) / double(state.iterations());
}

// Counts touching pairs, not event reports, so pairs/step is a different quantity from the
// reports/step of the other cases.
void BM_RawStep(benchmark::State& state) {
    RawCourse course(make_course(size_t(state.range(0))));
    int n = 0;
    for (; n < kSettleSteps; ++n) course.step(n);
    size_t pairs = 0;
    for (auto _ : state) {
        course.step(n++);
        pairs += course.course.touching_pairs();
    }
    state.counters["pairs/step"] = double(pairs) / double(state.iterations());
}

BENCHMARK(BM_LayerStep)->Arg(31)->Arg(310)->Iterations(kMeasuredSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentStep)->Arg(31)->Arg(310)->Iterations(kMeasuredSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStep)->Arg(31)->Arg(310)->Iterations(kMeasuredSteps)->Unit(benchmark::kMillisecond);

// Keeps the median CPU time per step of every case for the summary line.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by run name without the aggregate suffix; values are in milliseconds because each case
    // here sets that unit.
    std::map<std::string, double> median_ms;

    // With several repetitions the individual runs are passed over and the aggregate named median
    // is stored. With one repetition there is no aggregate, so the single run stands in. The base
    // call still prints the table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                median_ms[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Install the layer's process-wide Bullet hooks before any raw world steps, so
    // both sides run with the same contact callbacks.
    { PhysicsWorld warm_up(kStep); }

    // Works on a copy of the pointers, since argv has no room for more entries. The added strings
    // are locals of main, so they outlive the parsing.
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    bool user_reps = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) user_reps = true;
    // Setting repetitions by hand turns off all three defaults, not just the repetition count.
    if (!user_reps) {
        // Placed right after the program name, ahead of the user's flags, so a user's own
        // interleaving or aggregate flag is parsed later and wins.
        args.insert(args.begin() + 1, reps.data());
        args.insert(args.begin() + 1, interleave.data());
        args.insert(args.begin() + 1, aggregates.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A case that was filtered out reads as 0, which the checks below treat as absent.
    auto get = [&](const char* name) {
        auto it = reporter.median_ms.find(name);
        return it == reporter.median_ms.end() ? 0.0 : it->second;
    };
    const double layer31 = get("BM_LayerStep/31/iterations:2000");
    const double layer310 = get("BM_LayerStep/310/iterations:2000");
    const double comp31 = get("BM_ComponentStep/31/iterations:2000");
    const double comp310 = get("BM_ComponentStep/310/iterations:2000");
    const double raw31 = get("BM_RawStep/31/iterations:2000");
    const double raw310 = get("BM_RawStep/310/iterations:2000");
    if (layer31 > 0 && layer310 > 0 && raw31 > 0 && raw310 > 0)
        std::printf(
            "summary: step ms (median) layer 31 = %.4f, 310 = %.4f; raw 31 = %.4f, 310 = %.4f | "
            "layer/raw 31 = %.3f, 310 = %.3f | growth 31->310 layer = %.2fx, raw = %.2fx\n",
            layer31, layer310, raw31, raw310, layer31 / raw31, layer310 / raw310,
            layer310 / layer31, raw310 / raw31);
    // Needs the raw cases but not the layer ones; a missing layer result prints its ratio as 0.
    if (comp31 > 0 && comp310 > 0 && raw31 > 0 && raw310 > 0)
        std::printf(
            "summary: components (World frame = one step incl. sync and dispatch) 31 = %.4f, 310 = %.4f ms | "
            "components/raw 31 = %.3f, 310 = %.3f | components/layer 31 = %.3f, 310 = %.3f\n",
            comp31, comp310, comp31 / raw31, comp310 / raw310, layer31 > 0 ? comp31 / layer31 : 0.0,
            layer310 > 0 ? comp310 / layer310 : 0.0);
    return 0;
}
