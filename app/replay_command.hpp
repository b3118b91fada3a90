#pragma once
// `partyrun replay FILE`: plays a recorded round again, headless (with --trace,
// the round's trace as it was written when the round was played) or in a window.
#include <string>

namespace CLI {
class App;
}

namespace app {

struct ReplayOptions {
    std::string file;
    std::string trace_file;
    bool whole_run = false;  // trace every frame of the run, not only the round's
    bool info = false;
    bool window = false;
    bool ending = false;     // window: only the seconds around the player's moment
    float speed = 1;
};

CLI::App* add_replay_command(CLI::App& app, ReplayOptions& options);
int replay_command(const ReplayOptions& options, const char* argv0);

// The viewer: shows the replay in a window (replay_viewer.cpp).
class ReplayPlayer;
int view_replay(ReplayPlayer& player, const ReplayOptions& options);

}  // namespace app
