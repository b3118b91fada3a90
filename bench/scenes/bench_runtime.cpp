/*
 * Times the benchmarks and builds engine runtimes on the real assets. The runtimes of a process
 * share one temporary settings folder, created on first use, so remove_data_dir() belongs after
 * the last of them is gone. ready_scenes() reads the build settings under the same assets root the
 * runtimes use.
 */
#include "bench/scenes/bench_runtime.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace bench {

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // An even count takes the upper middle, not the mean of the two: {1, 2, 3, 4} gives v[2] = 3.
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string assets_root() {
    if (const char* env = std::getenv("PARTYRUN_ASSETS"); env && *env) return env;
    return PARTYRUN_BENCH_ASSETS;
}

namespace {

// A settings folder of our own, so no run touches the player's saved settings.
const std::string& data_dir() {
    static const std::string dir = [] {
        // mkdtemp overwrites the X's in place, so it needs this writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "partyrun-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

}  // namespace

std::unique_ptr<engine::Runtime> make_runtime(uint64_t seed) {
    engine::RunOptions o;
    o.assets_root = assets_root();
    o.data_dir = data_dir();
    o.seed = seed;
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    if (!rt) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::abort();
    }
    return rt;
}

void remove_data_dir() {
    std::error_code ec;
    std::filesystem::remove_all(data_dir(), ec);
}

std::vector<ReadyScene> ready_scenes(bool levels_only) {
    std::ifstream in(assets_root() + "/build_settings.json");
    // With exceptions off, a missing or broken file parses to a discarded value, which is_object()
    // rejects, giving an empty list.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<ReadyScene> out;
    if (!doc.is_object() || !doc.contains("scenes")) return out;
    for (const auto& s : doc["scenes"]) {
        const int index = s.value("index", -1);
        // A scene without "ready" counts as ready; one without an index gets -1, which levels_only
        // drops.
        if (!s.value("ready", true) || (levels_only && (index < 1 || index > 9))) continue;
        out.push_back({index, s.value("name", std::to_string(index))});
    }
    return out;
}

}  // namespace bench
