/*
 * Opens a recorded round, prints what it holds, then either shows it in a window or steps through
 * it headless and compares the outcome with the recording. A file that cannot be opened returns 2;
 * a trace or frame that fails, or a different outcome, returns 1.
 */
#include "app/replay_command.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/replay_player.hpp"
#include "app/window_play.hpp"
#include "engine/runtime/runtime.hpp"

namespace app {

CLI::App* add_replay_command(CLI::App& app, ReplayOptions& o) {
    CLI::App* cmd = app.add_subcommand("replay", "Play a recorded round again (files in the data directory's replays folder)");
    cmd->add_option("file", o.file, "The replay file")->required();
    cmd->add_option("--trace", o.trace_file, "Write the round's trace (JSON Lines), as the original run wrote it");
    cmd->add_flag("--whole-run", o.whole_run, "With --trace: every frame of the run up to the round's end");
    cmd->add_flag("--info", o.info, "Print what the file holds and stop");
    cmd->add_flag("--window", o.window, "Watch it in a window: Space pauses, 1-5 set 0.25x-4x, C frees the camera");
    cmd->add_flag("--ending", o.ending, "Window: only the last seconds around the player's qualify or elimination");
    cmd->add_option("--speed", o.speed, "Window: starting speed")->check(CLI::Range(0.25f, 4.0f))->capture_default_str();
    return cmd;
}

static void print_info(const ReplayHeader& h) {
    std::printf("replay: level %d, %s (%d of %d qualify), seed %llu\n", h.level,
                h.qualified ? "qualified" : "eliminated", h.quota, h.total, static_cast<unsigned long long>(h.seed));
    // round_end is the first frame after the round, so the last one shown is one less: a start of
    // 100 and an end of 160 print as 100-159.
    std::printf("replay: round frames %llu-%llu, decided at frame %llu; recorded by %s\n",
                static_cast<unsigned long long>(h.round_start), static_cast<unsigned long long>(h.round_end - 1),
                static_cast<unsigned long long>(h.decided), h.build.c_str());
}

int replay_command(const ReplayOptions& options, const char* argv0) {
    std::string error;
    auto player = ReplayPlayer::open(options.file, engine::find_assets_root(argv0), error);
    if (!player) {
        std::fprintf(stderr, "partyrun replay: %s\n", error.c_str());
        return 2;
    }
    const ReplayHeader& h = player->header();
    print_info(h);
    if (options.info) return 0;
    if (options.window) {
        // The viewer's result is returned as it is, so the trace and the comparison below belong
        // to headless playback only.
        if (display_available()) return view_replay(*player, options);
        std::fprintf(stderr, "partyrun replay: no display; playing headless\n");
    }
    // Has to be set up before the first step, or the early frames would be missing. The range runs
    // from frame 0 or the round's first frame up to round_end.
    if (!options.trace_file.empty() &&
        !player->trace_to(options.trace_file, options.whole_run ? 0 : h.round_start, h.round_end, error)) {
        std::fprintf(stderr, "partyrun replay: %s\n", error.c_str());
        return 1;
    }
    while (!player->done())
        if (!player->step()) {
            std::fprintf(stderr, "partyrun replay: %s\n", player->world().error().c_str());
            return 1;
        }
    std::string difference;
    // Playing to the end is not enough: the outcome must match the recording too, and difference
    // says where it does not.
    if (!player->matches(difference)) {
        std::fprintf(stderr, "partyrun replay: the replay went another way: %s\n", difference.c_str());
        return 1;
    }
    std::printf("replay: the round ended as recorded\n");
    return 0;
}

}  // namespace app
