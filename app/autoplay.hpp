#pragma once
// `partyrun autoplay`: whole tournaments headless, the player's character
// driven by the autopilot through the real scene flow from the menu's Play.
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace app {

struct AutoplayOptions {
    uint64_t seed = 1;
    int tournaments = 1;
    std::optional<std::string> data_dir;
    std::string trace_file;
    bool window = false;
    bool record = true;    // write each round's replay file into the data directory
    float max_minutes = 30;  // game minutes one tournament may take before the run gives up
    bool object_counts = false;  // print each tournament's peak object count (scripts/soak.sh reads it)
};

// Adds the `autoplay` subcommand with its options to `app`; returns it.
CLI::App* add_autoplay_command(CLI::App& app, AutoplayOptions& options);
// Plays the tournaments; prints one line per round and per tournament. 0 when all ended.
int autoplay_command(const AutoplayOptions& options, const char* argv0);

}  // namespace app
