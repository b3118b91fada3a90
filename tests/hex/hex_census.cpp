// Survival rounds of the shipped level 9, measured: for each seed, a round in which
// the player never falls (his tiles drop away under him, he stays where he is) and a
// round with the player standing still. Prints how long each lasted from the start of
// the race, how many bots fell out and were left, and how much faster than real time
// the level ran. Run by hand (scripts/hex_report.py runs it over 10 seeds):
//
//   hex_census [seeds = 10] [data folder = /tmp/hex-census]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "engine/runtime/runtime.hpp"
#include "game/flow/mainmanager.hpp"

namespace {

struct Outcome {
    int quota = 0;
    double race = -1;    // game seconds from the release to the round's decision
    int fell = 0;        // bots that fell out while the round was open
    bool results = false;
    double speed = 0;    // game seconds per real second while the level ran
};

Outcome round(uint64_t seed, bool player_holds_on, const std::string& data) {
    engine::RunOptions o;
    const char* assets = std::getenv("PARTYRUN_ASSETS");
    o.assets_root = assets ? assets : "assets";
    o.data_dir = data;
    o.seed = seed;
    o.set_prefs = {{"howmanywin", 0}};
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    Outcome out;
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return out;
    }
    engine::World& w = rt->world();
    double released = -1, decided = -1;
    w.trace().set_observer([&](const std::string& l) {
        if (released < 0 && l.find("\"gamemusic\"") != std::string::npos) released = w.time().time;
        if (l.find("\"ev\":\"finish\"") != std::string::npos && l.find("\"open\":true") != std::string::npos) {
            if (l.find("\"Player\"") != std::string::npos) decided = w.time().time;
            else ++out.fell;
        }
        if (l.find("\"findwinners\"") != std::string::npos) decided = w.time().time;
    });
    if (!rt->start_scene(9, error)) return out;
    const auto t0 = std::chrono::steady_clock::now();
    bool held = false;
    while (w.time().time < 400 && rt->run_frames(1)) {
        if (w.active_scene_index() == 10) {
            out.results = true;
            break;
        }
        if (player_holds_on && !held)
            if (engine::GameObject* p = w.find_with_tag(engine::Name("Player")))
                if (auto* rb = p->get_component<engine::Rigidbody>()) rb->set_kinematic(true), held = true;
        if (!out.quota)
            if (auto* m = w.find_object_of_type<game::mainmanager>()) out.quota = m->topqualified_int;
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.speed = real > 0 ? w.time().time / real : 0;
    out.race = decided >= 0 && released >= 0 ? decided - released : -1;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string data = argc > 2 ? argv[2] : "/tmp/hex-census";
    std::printf("seed  quota | player holds on: race s  bots out  left  results  x real | player idle: race s  bots out  left  results\n");
    for (int seed = 1; seed <= seeds; ++seed) {
        std::filesystem::remove_all(data);
        Outcome a = round(uint64_t(seed), true, data);
        std::filesystem::remove_all(data);
        Outcome b = round(uint64_t(seed), false, data);
        std::printf("%4d  %5d | %22.1f  %8d  %4d  %7s  %6.0f | %19.1f  %8d  %4d  %7s\n", seed, a.quota, a.race, a.fell,
                    30 - a.fell, a.results ? "yes" : "no", a.speed, b.race, b.fell, 30 - b.fell,
                    b.results ? "yes" : "no");
    }
    std::filesystem::remove_all(data);
    return 0;
}
