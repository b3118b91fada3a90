#include "app/autoplay.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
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
    cmd->add_flag("--window", o.window, "Watch in a window (not yet: plays headless)");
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
    bool in_results = false;
    int round_gold = 0, tournament_gold = 0;
    bool won = false;
    int last_scene = -1;
};

void round_line(const Progress& p) {
    std::printf("round %d: level %d, %d/%d, %s, gold +%d\n", p.round, p.level, p.quota, p.total,
                p.passed ? "qualified" : "eliminated", p.round_gold);
}

}  // namespace

int autoplay_command(const AutoplayOptions& options, const char* argv0) {
    if (options.window) std::fprintf(stderr, "partyrun autoplay: --window is not available yet; playing headless\n");
    engine::RunOptions o;
    o.assets_root = engine::find_assets_root(argv0);
    o.data_dir = options.data_dir;
    o.seed = options.seed;
    o.trace_file = options.trace_file;
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    if (!rt) {
        std::fprintf(stderr, "partyrun: %s\n", error.c_str());
        return 1;
    }
    engine::World& w = rt->world();
    int start_gold = w.prefs().get_int(game::keys::whatgold, 0);
    std::printf("autoplay: seed %llu, %d tournament(s), gold %d\n", static_cast<unsigned long long>(options.seed),
                options.tournaments, start_gold);

    Progress p;
    bool failed = false;
    w.trace().set_observer([&](const std::string& line) {
        if (line.find("\"ev\":\"scene\"") != std::string::npos) {
            int index = nlohmann::json::parse(line).value("index", -1);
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
                if (auto* k = w.find_object_of_type<game::material_keeper>()) {
                    p.quota = k->qualifiedint;
                    p.total = k->totalplayer;
                    p.passed = k->isplayerpass;
                }
            } else if (index == 11) {
                p.won = true;
            } else if (index == 0 && p.round > 0) {
                ++p.tournament;
                std::printf("tournament %d: %s after %d round(s), gold +%d, balance %d\n", p.tournament,
                            p.won ? "won the cup" : "eliminated", p.round, p.tournament_gold,
                            w.prefs().get_int(game::keys::whatgold, 0));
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
    });

    if (!rt->start_scene(0, error)) {
        std::fprintf(stderr, "partyrun: %s\n", error.c_str());
        return 2;
    }
    game::AutoPilot pilot(w);
    double tournament_start = 0;
    int seen_tournaments = 0;
    while (p.tournament < options.tournaments) {
        pilot.tick();
        if (!rt->run_frames(1)) {
            std::fprintf(stderr, "partyrun: %s\n", w.error().c_str());
            return 1;
        }
        if (p.tournament != seen_tournaments) {
            seen_tournaments = p.tournament;
            tournament_start = w.time().time;
        }
        if (w.time().time - tournament_start > options.max_minutes * 60) {
            std::fprintf(stderr, "partyrun autoplay: tournament %d did not end within %.0f game minutes (scene %d)\n",
                         p.tournament + 1, double(options.max_minutes), w.active_scene_index());
            failed = true;
            break;
        }
    }
    int end_gold = w.prefs().get_int(game::keys::whatgold, 0);
    std::printf("autoplay: %d tournament(s), gold %d -> %d\n", p.tournament, start_gold, end_gold);
    return failed ? 1 : 0;
}

}  // namespace app
