#pragma once
// What the scene benchmarks share: a runtime on the real assets with a settings folder of
// its own, the levels marked ready in the build settings, and small statistics helpers.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.hpp"

namespace bench {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b);
double process_cpu_seconds();
double thread_cpu_seconds();
double median(std::vector<double> v);

// $PARTYRUN_ASSETS, else the source tree's assets/.
std::string assets_root();
// A runtime with a temporary settings folder (removed by remove_data_dir()); aborts on failure.
std::unique_ptr<engine::Runtime> make_runtime(uint64_t seed = 1);
void remove_data_dir();

struct ReadyScene {
    int index = 0;
    std::string name;
};
// Scenes of assets/build_settings.json with "ready": true; `levels_only` keeps the race levels 1-9.
std::vector<ReadyScene> ready_scenes(bool levels_only);

}  // namespace bench
