// bench_frame: one whole frame of a live level against the raw libraries doing that frame's
// physics and agent work, measured in the same run.
//   LevelFrame/<runners>  level 1 with 31 runners (the game's field) or 310 (279 extra bots put
//                         down the way the round control puts its own): every component, physics,
//                         navigation and the null renderer. Once the field is released and running,
//                         its physics is copied onto plain Bullet and its agents onto a plain Detour
//                         crowd on the same navmesh with the same destinations; each iteration then
//                         times our frame and, right after it, the raw crowd.update plus as many raw
//                         physics steps as our frame took. Counters: ours_ms, raw_ms per frame
//                         (thread CPU time).
// Pin it for stable numbers: taskset -c 2 build/bench/bench_frame
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/scenes/bench_runtime.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/baseline/raw_crowd_baseline.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh.hpp"
#include "engine/nav/navigation_service.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/physics_service.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/raw_replica.hpp"
#include "game/bots/script_controller.hpp"
#include "game/flow/mainmanager.hpp"

namespace {

using namespace engine;

constexpr int kLevel = 1;
constexpr int kFrames = 600;         // 10 s of game time at 60 frames per second
constexpr double kMaxSetUpSeconds = 40;

// Extra bots beside the round control's 30: rows across the course from the start area on,
// 1.5 m apart, on the navmesh and clear of the runners already there.
void add_bots(World& world, game::mainmanager& round, int count) {
    auto* navigation = world.service<NavigationService>();
    const nav::NavMesh* mesh = navigation ? navigation->mesh() : nullptr;
    if (!mesh) return;
    std::vector<Vec3> taken;
    for (auto& bot : round.botscripts)
        if (bot) taken.push_back(bot->game_object().transform().position());
    constexpr float kSpacing = 1.5f;
    for (float z = -14; count > 0 && z < 200; z += kSpacing) {
        for (float x = -10.5f; count > 0 && x <= 10.5f; x += kSpacing) {
            const auto on_mesh = mesh->nearest_point({x, 0.3f, z}, {0.2f, 2.0f, 0.2f});
            if (!on_mesh) continue;
            const Vec3 at = *on_mesh + Vec3{0, 0.3f, 0};
            bool clear = true;
            for (const Vec3& t : taken) clear = clear && (t - at).sqr_length() > 1.4f * 1.4f;
            if (!clear) continue;
            GameObject* bot = world.instantiate(round.botprefab, at, Quat{});
            if (!bot) continue;
            taken.push_back(at);
            --count;
            if (auto* controller = bot->get_component<game::script_controller>()) {
                controller->remove_unused(round.levelint);
                controller->levelint = round.levelint;
                round.botscripts.push_back(controller);
            }
        }
    }
}

int moving_agents(World& world) {
    int n = 0;
    for (NavMeshAgent* a : world.find_objects_of_type<NavMeshAgent>())
        if (a->is_on_navmesh() && a->velocity().length() > 1.0f) ++n;
    return n;
}

// Level 1 with `runners` runners, run until nearly all of them are moving.
std::unique_ptr<Runtime> running_field(int runners, std::string& error) {
    auto rt = bench::make_runtime();
    if (!rt->start_scene(kLevel, error)) return nullptr;
    World& w = rt->world();
    game::mainmanager* round = nullptr;
    while (w.time().time < kMaxSetUpSeconds) {
        if (!rt->run_frames(1)) return error = w.error(), nullptr;
        if (!round) round = w.find_object_of_type<game::mainmanager>();
        if (round && round->botscripts.size() >= size_t(round->topplayer)) break;
    }
    if (!round) return error = "no round control in level 1", nullptr;
    add_bots(w, *round, runners - 1 - int(round->botscripts.size()));
    while (w.time().time < kMaxSetUpSeconds && moving_agents(w) < runners * 8 / 10)
        if (!rt->run_frames(1)) return error = w.error(), nullptr;
    if (!rt->run_seconds(1.0f)) return error = w.error(), nullptr;
    return rt;
}

// The field's agent work on plain Detour, steering the plain Bullet copies of the runners.
struct RawField {
    physics::RawBulletReplica physics;
    nav::RawCrowdBaseline crowd;
    struct Runner {
        int agent, body;
    };
    std::vector<Runner> runners;

    RawField(World& world, const physics::PhysicsWorld& source, const nav::NavMesh& mesh, int capacity)
        : physics(source), crowd(mesh, capacity, 1.0f) {
        for (NavMeshAgent* a : world.find_objects_of_type<NavMeshAgent>()) {
            if (!a->is_on_navmesh()) continue;
            nav::AgentParams p;
            p.speed = a->speed();
            p.acceleration = a->acceleration();
            p.angular_speed = a->angular_speed();
            p.stopping_distance = a->stopping_distance();
            p.auto_braking = a->auto_braking();
            p.radius = a->radius();
            p.height = a->height();
            const int agent = crowd.add_agent(a->game_object().transform().position(), p);
            if (agent < 0) continue;
            if (a->has_path()) crowd.set_destination(agent, a->destination());
            const Rigidbody* rb = a->game_object().get_component<Rigidbody>();
            runners.push_back({agent, rb ? physics.body_index(rb->body_id()) : -1});
        }
    }

    void frame(float dt, int steps, float h) {
        crowd.update(dt);
        for (const Runner& r : runners)
            if (r.body >= 0) physics.set_horizontal_velocity(r.body, crowd.velocity(r.agent));
        for (int i = 0; i < steps; ++i) physics.step(h);
    }
};

void BM_LevelFrame(benchmark::State& state) {
    const int runners = int(state.range(0));
    std::string error;
    auto rt = running_field(runners, error);
    if (!rt) {
        state.SkipWithError(error.c_str());
        return;
    }
    World& w = rt->world();
    auto* physics = w.service<PhysicsService>();
    auto* navigation = w.service<NavigationService>();
    if (!physics || !navigation || !navigation->mesh()) {
        state.SkipWithError("level 1 has no physics or navmesh");
        return;
    }
    const physics::PhysicsWorld& world = physics->physics_world();
    RawField raw(w, world, *navigation->mesh(), runners + 16);
    const float h = w.time().fixed_delta;
    const int agents = int(navigation->agent_count());
    const int moving = moving_agents(w);

    // Thread CPU time: on a shared machine the wall clock also counts the other programs' turns.
    double ours = 0, base = 0;
    uint64_t steps = 0;
    for (auto _ : state) {
        const uint64_t before = world.step_count();
        const double t0 = bench::thread_cpu_seconds();
        const bool ok = rt->run_frames(1);
        const double t1 = bench::thread_cpu_seconds();
        const int frame_steps = int(world.step_count() - before);
        raw.frame(rt->frame_delta(), frame_steps, h);
        const double t2 = bench::thread_cpu_seconds();
        if (!ok) {
            state.SkipWithError(w.error().c_str());
            return;
        }
        ours += t1 - t0;
        base += t2 - t1;
        steps += uint64_t(frame_steps);
        state.SetIterationTime(t1 - t0);
    }
    const double frames = double(state.iterations());
    state.counters["ours_ms"] = ours / frames * 1e3;
    state.counters["raw_ms"] = base / frames * 1e3;
    state.counters["agents"] = agents;
    state.counters["moving"] = moving;
    state.counters["raw_agents"] = double(raw.runners.size());
    state.counters["bodies"] = double(raw.physics.body_count());
    state.counters["steps/frame"] = double(steps) / frames;
}

}  // namespace

BENCHMARK(BM_LevelFrame)->Arg(31)->Arg(310)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::remove_data_dir();
    return 0;
}
