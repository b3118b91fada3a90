// How many launched balls are alive at once over a whole round: loads a scene file
// with a ball launcher, runs it headless for the given seconds and prints the peak
// and final number of "jumpball" objects and how many were launched.
//
//   obstacles_ball_census <scene.json> <build index> [seconds = 180] [seed = 1] [trace.jsonl]
//
// scripts/levels/ball_census_scene.py writes a course section with the launcher of
// a level for it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/world.hpp"
#include "engine/runtime/runtime.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <scene.json> <build index> [seconds] [seed] [trace]\n", argv[0]);
        return 2;
    }
    const int index = std::atoi(argv[2]);
    const float seconds = argc > 3 ? float(std::atof(argv[3])) : 180.0f;
    engine::RunOptions o;
    const char* assets = std::getenv("PARTYRUN_ASSETS");
    o.assets_root = assets ? assets : "assets";
    o.seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    o.fps = 60;
    if (argc > 5) o.trace_file = argv[5];
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::World& w = rt->world();
    int launched = 0;
    w.trace().set_observer([&](const std::string& line) {
        if (line.find("\"ev\":\"spawn\"") != std::string::npos && line.find("\"jumpball\"") != std::string::npos)
            ++launched;
    });
    w.load_scene_file(argv[1], index, "census");
    const engine::Name ball("jumpball");
    size_t peak = 0;
    double peak_at = 0;
    const int frames = int(seconds * o.fps);
    for (int f = 0; f < frames; ++f) {
        if (!rt->run_frames(1)) {
            std::fprintf(stderr, "%s\n", w.error().c_str());
            return 1;
        }
        const size_t alive = w.find_all_with_tag(ball).size();
        if (alive > peak) peak = alive, peak_at = w.time().time;
    }
    std::printf("level %d, %.0f s: launched %d, peak %zu alive (at %.1f s), %zu alive at the end\n", index, seconds,
                launched, peak, peak_at, w.find_all_with_tag(ball).size());
    return 0;
}
