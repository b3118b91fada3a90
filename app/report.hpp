#pragma once
// `partyrun report`: headless rounds of chosen levels with the autopilot
// playing, and per level what they show: how many runners finish, how fast,
// where along the course they fall and get knocked, how often the quota fills.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

struct ReportOptions {
    std::vector<int> scenes;
    int seeds = 20;
    uint64_t first_seed = 1;
    bool csv = false;
    float max_seconds = 300;  // game seconds a round may take before it counts as not ended
};

// What one seed showed. Each seed is played twice: once with the autopilot running the
// player's character (the player's figures), once with the player standing at the start so
// that the round runs until the bots fill the quota (the bots' figures).
struct RoundFigures {
    uint64_t seed = 0;
    // The autopilot's round.
    bool player_finished = false;  // crossed the line (on the survival level the line is the fall-out zone)
    bool player_qualified = false;
    float player_time = 0;         // seconds from the release to the crossing
    int player_respawns = 0, player_knocks = 0;
    // The bots' round.
    bool ended = false;            // the results scene loaded in time
    int quota = 0;
    int bots = 0;                  // bots on the course at the release
    int crossings = 0;             // finish events while the round was counting
    std::vector<float> bot_times;  // one per bot that crossed, seconds from the release
    int bot_respawns = 0;          // the trace's bot_respawn events
    int bot_knocks = 0;            // knock-downs (a bot's knocked-down state coming on)
    int obstacle_calls = 0;        // the trace's bot_call events
    // Both rounds: where falls (respawns) and knock-downs happened.
    std::map<int, int> falls, knocks;  // course z band (its lower edge) -> count
};

struct LevelReport {
    int scene = 0;
    std::string name;
    std::vector<RoundFigures> rounds;
};

inline constexpr float z_band = 25;  // course z bands of this many units

// Every trace line of a report's rounds, and whether it came from the autopilot's round.
using ReportTrace = std::function<void(const std::string& line, bool player_round)>;
// Plays the rounds of one level.
LevelReport run_level_report(const std::string& assets_root, int scene, const ReportOptions& options,
                             const ReportTrace& trace = nullptr);
// The per-level summary (text), or one CSV row per level after a header.
std::string format_report(const std::vector<LevelReport>& levels, bool csv);

CLI::App* add_report_command(CLI::App& app, ReportOptions& options);
int report_command(const ReportOptions& options, const char* argv0);

}  // namespace app
