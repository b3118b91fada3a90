/*
 * Plays tournaments by letting an autopilot act before each frame and learning the outcome from
 * the event trace. The trace observer passes its lines to follow(), which keeps one Progress
 * record and prints from it. The frame hooks read that record to see that a tournament has ended
 * and to stop the loop once enough are done. The same hooks serve the window loop and the headless
 * one, so both play and count alike.
 */
#include "app/autoplay.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/frame_loop.hpp"
#include "app/game_services.hpp"
#include "app/replay_recorder.hpp"
#include "app/runner_dump.hpp"
#include "app/window_play.hpp"
#include "engine/core/world.hpp"
#include "engine/render/window.hpp"
#include "engine/runtime/runtime.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/flow/autopilot.hpp"
#include "game/flow/material_keeper.hpp"

namespace app {

CLI::App* add_autoplay_command(CLI::App& app, AutoplayOptions& o) {
    CLI::App* cmd = app.add_subcommand("autoplay", "Play whole tournaments headless with the autopilot, from the menu's Play");
    cmd->add_option("--seed", o.seed, "Seed of the simulation's random source")->capture_default_str();
    cmd->add_option("--tournaments", o.tournaments, "Tournaments to play")->capture_default_str()->check(CLI::PositiveNumber);
    cmd->add_option("--data-dir", o.data_dir, "Folder of the saved settings (default: the user's data directory)");
    cmd->add_option("--trace", o.trace_file, "Write the event trace (JSON Lines) to this file");
    cmd->add_flag("--window", o.window, "Watch the tournaments in a window (headless when there is no display)");
    cmd->add_flag("!--no-replays", o.record, "Do not write replay files of the rounds");
    cmd->add_flag("--object-counts", o.object_counts, "After each tournament print its peak object count and the count at the menu");
    return cmd;
}

namespace {

// What the run has seen of the tournament being played.
struct Progress {
    int tournament = 0;      // tournaments finished
    int round = 0;           // rounds played in this tournament
    int level = -1;          // level of the round being played
    int quota = 0, total = 0;
    bool passed = false;
    // Set when scene 10 arrives and cleared by the next other scene; in between, the round's line
    // is still owed.
    bool in_results = false;
    int round_gold = 0, tournament_gold = 0;
    bool won = false;
    int last_scene = -1;
};

void round_line(const Progress& p) {
    std::printf("round %d: level %d, %d/%d, %s, gold +%d\n", p.round, p.level, p.quota, p.total,
                p.passed ? "qualified" : "eliminated", p.round_gold);
}

// Follows the trace's scene and gold events; prints a line per round and per tournament.
void follow(Progress& p, engine::World& w, const std::string& line) {
    // The substring test picks out the two kinds of line wanted here, so the rest of the trace is
    // never parsed as JSON.
    if (line.find("\"ev\":\"scene\"") != std::string::npos) {
        int index = nlohmann::json::parse(line).value("index", -1);
        // The round's line waits until scene 10 is left, so gold that comes in while the results
        // are up still counts for that round. A repeated event for scene 10 does not print it
        // twice.
        if (p.in_results && index != 10) {
            round_line(p);
            p.in_results = false;
        }
        if (index >= 1 && index <= 9) {
            ++p.round;
            p.level = index;
            p.round_gold = 0;
        } else if (index == 10) {
            p.in_results = true;
            // The numbers are copied now because round_line() runs only when the next scene is
            // reported.
            if (auto* k = w.find_object_of_type<game::material_keeper>()) {
                p.quota = k->qualifiedint;
                p.total = k->totalplayer;
                p.passed = k->isplayerpass;
            }
        } else if (index == 11) {
            p.won = true;
        } else if (index == 0 && p.round > 0) {
            // Reaching scene 0 ends a tournament only after at least one round; without that test
            // the first load of the menu would count as one. With rounds on levels 3 and 7 behind
            // it, the line says 2 rounds, and the counters then restart for the next tournament.
            ++p.tournament;
            std::printf("tournament %d: %s after %d round(s), gold +%d, balance %d\n", p.tournament,
                        p.won ? "won the cup" : "eliminated", p.round, p.tournament_gold,
                        w.prefs().get_int(game::keys::whatgold, 0));
            // Output to a pipe is buffered, so the flush lets a reader see each tournament as it
            // ends.
            std::fflush(stdout);
            p.round = 0;
            p.won = false;
            p.tournament_gold = 0;
        }
        p.last_scene = index;
    } else if (line.find("\"ev\":\"gold\"") != std::string::npos) {
        int amount = nlohmann::json::parse(line).value("amount", 0);
        p.round_gold += amount;
        p.tournament_gold += amount;
    }
}

}  // namespace

// Returns 0 when the run was not cut short, 2 when scene 0 cannot start, and 1 when the runtime or
// window cannot be made, a frame fails or a tournament takes too long.
int autoplay_command(const AutoplayOptions& options, const char* argv0) {
    bool window = options.window && display_available();
    if (options.window && !window) std::fprintf(stderr, "partyrun autoplay: no display; playing headless\n");
    engine::RunOptions o;
    o.assets_root = engine::find_assets_root(argv0);
    o.data_dir = options.data_dir;
    o.seed = options.seed;
    o.trace_file = options.trace_file;
    o.sound = window;
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    if (!rt) {
        std::fprintf(stderr, "partyrun: %s\n", error.c_str());
        return 1;
    }
    engine::World& w = rt->world();
    add_game_services(w, "");
    int start_gold = w.prefs().get_int(game::keys::whatgold, 0);
    std::printf("autoplay: seed %llu, %d tournament(s), gold %d\n", static_cast<unsigned long long>(options.seed),
                options.tournaments, start_gold);

    Progress p;
    // Set before start_scene() so that lines traced during the first load reach follow() too.
    w.trace().set_observer([&](const std::string& line) { follow(p, w, line); });
    std::unique_ptr<RoundRecorder> recorder;
    // The seed and the empty camera name repeat what the runtime and add_game_services() were
    // given above, since a replay must run with the same ones.
    if (options.record) recorder = std::make_unique<RoundRecorder>(*rt, options.seed, replay_folder(options.data_dir), "");
    GameWindow win;
    // The window is opened only when one is wanted; otherwise win stays empty, which selects the
    // headless loop further down.
    if (window && !(win = open_game_window(*rt, "partyrun autoplay"))) return 1;
    if (!rt->start_scene(0, error)) {
        std::fprintf(stderr, "partyrun: %s\n", error.c_str());
        return 2;
    }

    game::AutoPilot pilot(w);
    double tournament_start = 0;
    int seen_tournaments = 0;
    bool failed = false;
    std::size_t peak_objects = 0;
    FrameHooks hooks;
    // p.tournament changes inside a frame, through the trace observer, so the loop stops before
    // the frame after the one that finished the last tournament.
    hooks.keep_going = [&] { return p.tournament < options.tournaments && !failed; };
    hooks.before_frame = [&] { pilot.tick(); };
    if (recorder) hooks.about_to_run = [&](float u) { recorder->before_frame(u); };
    hooks.after_frame = [&] {
        if (recorder) recorder->after_frame();
        // Taken before the check for a finished tournament, so the peak includes the frame that
        // reached the menu.
        peak_objects = std::max(peak_objects, w.objects().size());
        // The counter differs from the one last seen in just one frame per tournament; that frame
        // restarts the clock and the peak.
        if (p.tournament != seen_tournaments) {
            seen_tournaments = p.tournament;
            tournament_start = w.time().time;
            if (options.object_counts)
                std::printf("objects: tournament %d, peak %zu, menu %zu\n", p.tournament, peak_objects, w.objects().size());
            peak_objects = 0;
        }
        // The limit is in game time, not wall time: the default of 30 minutes is 1800 game seconds
        // from the end of the tournament before, or from time 0 for the first.
        if (w.time().time - tournament_start > options.max_minutes * 60) {
            std::fprintf(stderr, "partyrun autoplay: tournament %d did not end within %.0f game minutes (scene %d)\n",
                         p.tournament + 1, double(options.max_minutes), w.active_scene_index());
            print_runners(w, stderr);
            // keep_going reads this before the next frame, so the loop ends normally and the
            // summary is still printed before the return of 1.
            failed = true;
        }
        return false;
    };
    if (win) {
        if (run_window_frames(*rt, *win, hooks) != 0) return 1;
    } else if (!run_headless_frames(*rt, hooks)) {
        std::fprintf(stderr, "partyrun: %s\n", w.error().c_str());
        return 1;
    }
    int end_gold = w.prefs().get_int(game::keys::whatgold, 0);
    std::printf("autoplay: %d tournament(s), gold %d -> %d\n", p.tournament, start_gold, end_gold);
    if (recorder && !recorder->files().empty())
        std::printf("autoplay: %zu round replay(s), the last %s\n", recorder->files().size(),
                    recorder->last_file().string().c_str());
    return failed ? 1 : 0;
}

}  // namespace app
