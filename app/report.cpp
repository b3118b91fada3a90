/*
 * Measures how levels play by running them without a window and gathering figures over several
 * seeds. For each seed run_level_report() plays the level twice, first with the autopilot steering
 * the player and then with the player idle, and both passes fill the same RoundFigures. In each
 * pass a RoundWatch combines trace lines, heard while a frame runs, with a look at the runners
 * after it. add_up() then condenses a level's rounds and format_report() prints them as text or
 * CSV.
 */
#include "app/report.hpp"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_services.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/runtime/runtime.hpp"
#include "game/bots/bot_agent_base.hpp"
#include "game/core/tags.hpp"
#include "game/flow/autopilot.hpp"
#include "game/flow/material_keeper.hpp"
#include "game/player/CharacterControls.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr float teleport = 6;  // a runner moving this far in one frame was put back at a checkpoint

// Gives the lower edge of the band. With bands of 25, z 163 falls in 150 and z -3 in -25;
// truncating instead of flooring would merge the bands on both sides of zero.
int band_of(float z) { return int(std::floor(z / z_band) * z_band); }

// Follows one round: the trace's finish, respawn and obstacle-call events and, frame
// by frame, where every runner is and whether it is knocked down (a respawn event
// comes after its runner was moved back, so the fall is placed where it was the frame before).
class RoundWatch {
public:
    RoundWatch(engine::World& w, RoundFigures& r, bool player_round) : w_(w), r_(r), player_round_(player_round) {}

    // Plain text searches sort out the lines of interest, so only finish events are parsed as
    // JSON. They need the compact form without a space after the colon. In the autopilot's pass
    // only the player's finish counts, in the other only events of bots.
    void on_line(const std::string& line) {
        bool finish = line.find("\"ev\":\"finish\"") != std::string::npos;
        bool respawn = !finish && line.find("\"ev\":\"bot_respawn\"") != std::string::npos;
        bool call = !finish && !respawn && line.find("\"ev\":\"bot_call\"") != std::string::npos;
        if (player_round_) {
            if (finish && line.find("\"tag\":\"Player\"") != std::string::npos) {
                r_.player_finished = true;
                r_.player_time = float(nlohmann::json::parse(line).value("t", 0.0) - released_at());
            }
            return;
        }
        if (finish) {
            auto j = nlohmann::json::parse(line);
            // A finish counts only if the event says "open" is true; a line without that field is
            // passed over.
            if (!j.value("open", false) || j.value("tag", "") != "Bot") return;
            ++r_.crossings;
            r_.bot_times.push_back(float(j.value("t", 0.0) - released_at()));
        } else if (respawn) {
            ++r_.bot_respawns;
            // The event arrives during the frame, while bots_ still holds the positions from the
            // end of the frame before.
            ++r_.falls[band_of(fall_z())];
        } else if (call) {
            ++r_.obstacle_calls;
        }
    }

    // Runs once after every frame and compares it with the one before, so skipped frames would
    // blur falls and knock-downs.
    void after_frame() {
        if (!player_round_) watch_bots();
        engine::GameObject* player = w_.find_with_tag(game::tags::Player);
        auto* controls = player ? player->get_component<game::CharacterControls>() : nullptr;
        if (!controls) {
            // Forgets the old position, so a player that appears later is not taken for one put
            // back at a checkpoint.
            has_player_pos_ = false;
            return;
        }
        engine::Vec3 p = player->transform().position();
        // The first frame with isstart set is the release, from which finishing times count. The
        // bots are counted at this moment, so later losses do not lower the number; in the
        // autopilot's pass bots_ is empty and the count is 0.
        if (controls->isstart && released_ < 0) {
            released_ = w_.time().time;
            r_.bots = int(bots_.size());
        }
        if (!player_round_) return;
        if (has_player_pos_ && (p - player_pos_).length() > teleport) {
            ++r_.player_respawns;
            // Booked where the player was before the jump: moved back from z 160 to z 100, the
            // fall belongs to the band of 160.
            ++r_.falls[band_of(player_pos_.z)];
        }
        // Counts only the change to knocked down, so lying there for 30 frames is one knock.
        if (controls->inbounce && !player_knocked_) ++r_.knocks[band_of(p.z)], ++r_.player_knocks;
        player_knocked_ = controls->inbounce;
        player_pos_ = p;
        has_player_pos_ = true;
    }

private:
    struct Bot {
        engine::Vec3 pos;
        bool knocked = false;
        bool placed = false;  // its fall of this frame was counted
    };
    // Builds the map anew each frame, so bots that are gone drop out and the placed marks are
    // cleared. A bot seen for the first time already knocked down is not counted, as there is no
    // earlier state to compare.
    void watch_bots() {
        std::map<engine::GameObject*, Bot> now;
        for (engine::GameObject* o : w_.find_all_with_tag(game::tags::Bot)) {
            Bot b{o->transform().position(), false, false};
            if (auto* agent = o->get_component<game::BotAgentBase>()) b.knocked = agent->inbounce;
            auto was = bots_.find(o);
            if (was != bots_.end() && b.knocked && !was->second.knocked) ++r_.knocks[band_of(b.pos.z)], ++r_.bot_knocks;
            now[o] = b;
        }
        bots_ = std::move(now);
    }
    // Where the bot that was just moved back stood before.
    float fall_z() {
        // The bot is found by its jump, not by the event's content. Marking it as placed lets two
        // respawns in one frame find two different bots. If none has moved far enough, the result
        // is 0 and the fall lands in the band at z 0.
        for (auto& [o, b] : bots_)
            if (!b.placed && (o->transform().position() - b.pos).length() > teleport) {
                b.placed = true;
                return b.pos.z;
            }
        return 0;
    }
    // Before the release this is 0, so a time is then measured from the start of the game clock.
    double released_at() const { return released_ < 0 ? 0 : released_; }
    engine::World& w_;
    RoundFigures& r_;
    bool player_round_;
    std::map<engine::GameObject*, Bot> bots_;
    double released_ = -1;
    engine::Vec3 player_pos_;
    bool has_player_pos_ = false, player_knocked_ = false;
};

// Plays one pass and adds its figures to `r`, which the other pass shares. `name` is filled only
// while empty, so the first pass that runs a frame in the level sets it.
void play_round(const std::string& assets_root, int scene, bool with_pilot, const ReportOptions& options,
                const ReportTrace& trace, RoundFigures& r, std::string& name) {
    fs::path scratch = fs::temp_directory_path() /
                       ("partyrun-report-" + std::to_string(::getpid()) + "-" + std::to_string(r.seed));
    std::error_code ec;
    // Both passes of a seed use the same directory name, so it is emptied first to start each from
    // fresh settings.
    fs::remove_all(scratch, ec);
    {
        engine::RunOptions o;
        o.assets_root = assets_root;
        o.data_dir = scratch.string();
        o.seed = r.seed;
        std::string error;
        auto rt = engine::Runtime::create(o, error);
        if (!rt || !rt->start_scene(scene, error)) {
            std::fprintf(stderr, "partyrun report: %s\n", error.c_str());
            fs::remove_all(scratch, ec);
            return;
        }
        engine::World& w = rt->world();
        add_game_services(w, "");
        RoundWatch watch(w, r, with_pilot);
        w.trace().set_observer([&](const std::string& line) {
            if (trace) trace(line, with_pilot);
            watch.on_line(line);
        });
        game::AutoPilot pilot(w);
        // Turns the time limit into a number of frames: 180 s at 1/60 s each allows about 10800.
        const int frames = int(options.max_seconds / rt->frame_delta());
        bool ended = false;
        for (int i = 0; i < frames && !ended; ++i) {
            // The pilot acts before the frame, so its input takes effect in that frame.
            if (with_pilot) pilot.tick();
            if (!rt->run_frames(1)) break;
            ended = w.active_scene_index() == 10;
            // Leaves before after_frame(), which would otherwise look at the results scene as if
            // it were still the level.
            if (ended) break;
            if (name.empty()) name = w.active_scene_name();
            watch.after_frame();
        }
        auto* k = w.find_object_of_type<game::material_keeper>();
        if (with_pilot) {
            // A round that ran out of time counts as not qualified, whatever the keeper says.
            r.player_qualified = ended && k && k->isplayerpass;
        } else {
            r.ended = ended;
            if (k) r.quota = k->qualifiedint;
        }
    }
    // Done outside the block above, after the runtime using the directory has been destroyed.
    fs::remove_all(scratch, ec);
}

// Interpolates between the two nearest sorted values. For 10, 20, 40 and q 0.9 the position is
// 1.8, giving 20 + 20 * 0.8 = 36. At q 1 the upper index is held at the last element. Takes a copy
// because it sorts; an empty list gives 0.
float quantile(std::vector<float> v, float q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    float at = q * float(v.size() - 1);
    size_t lo = size_t(std::floor(at)), hi = std::min(v.size() - 1, lo + 1);
    return v[lo] + (v[hi] - v[lo]) * (at - float(lo));
}

// Sums over all seeds of a level. Player figures come from the autopilot's pass and bot figures
// from the idle one; falls and knocks by band mix both.
struct Totals {
    int rounds = 0, ended = 0, player_finished = 0, player_qualified = 0, quota_reached = 0;
    int bots = 0, bots_crossed = 0, bot_respawns = 0, player_respawns = 0, knocks = 0, obstacle_calls = 0;
    std::vector<float> player_times, bot_times;
    std::map<int, int> falls, knocks_by_band;
};

Totals add_up(const LevelReport& level) {
    Totals t;
    for (const RoundFigures& r : level.rounds) {
        ++t.rounds;
        t.ended += r.ended;
        t.player_finished += r.player_finished;
        t.player_qualified += r.player_qualified;
        // A quota of 0 means none was read, and without the check any ended round would pass as
        // having reached it.
        t.quota_reached += r.ended && r.quota > 0 && r.crossings >= r.quota;
        t.bots += r.bots;
        t.bots_crossed += int(r.bot_times.size());
        t.bot_respawns += r.bot_respawns;
        t.player_respawns += r.player_respawns;
        t.knocks += r.bot_knocks + r.player_knocks;
        t.obstacle_calls += r.obstacle_calls;
        // Unfinished rounds are left out, as their time would pull the median down.
        if (r.player_finished) t.player_times.push_back(r.player_time);
        t.bot_times.insert(t.bot_times.end(), r.bot_times.begin(), r.bot_times.end());
        for (auto [band, n] : r.falls) t.falls[band] += n;
        for (auto [band, n] : r.knocks) t.knocks_by_band[band] += n;
    }
    return t;
}

// With nothing to divide by the result is "0%"; 1 of 3 gives "33%".
std::string pct(int n, int of) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f%%", of ? 100.0 * n / of : 0.0);
    return b;
}

std::string times(const std::vector<float>& v) {
    if (v.empty()) return "none";
    char b[128];
    std::snprintf(b, sizeof b, "median %.1f s, 10-90%% %.1f-%.1f s, range %.1f-%.1f s", double(quantile(v, 0.5f)),
                  double(quantile(v, 0.1f)), double(quantile(v, 0.9f)), double(quantile(v, 0)), double(quantile(v, 1)));
    return b;
}

// The busiest bands first, as "z 150-175: 20".
std::string bands(const std::map<int, int>& m, const char* sep, size_t most) {
    std::vector<std::pair<int, int>> v(m.begin(), m.end());
    // Stable, so equally busy bands stay in ascending z: counts of 3, 7 and 3 at 100, 125 and 150
    // come out as 125, 100, 150.
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second > b.second; });
    std::string out;
    for (size_t i = 0; i < v.size() && i < most; ++i) {
        if (!out.empty()) out += sep;
        out += "z " + std::to_string(v[i].first) + "-" + std::to_string(v[i].first + int(z_band)) + ": " +
               std::to_string(v[i].second);
    }
    return out.empty() ? "none" : out;
}

}  // namespace

LevelReport run_level_report(const std::string& assets_root, int scene, const ReportOptions& options,
                             const ReportTrace& trace) {
    LevelReport level;
    level.scene = scene;
    for (int i = 0; i < options.seeds; ++i) {
        RoundFigures r;
        // Seeds run upwards from the first: 5 with three rounds gives 5, 6 and 7.
        r.seed = options.first_seed + uint64_t(i);
        // The autopilot's pass must come first: each pass sets r.bots at the release, and this one
        // sets it to 0 because it does not track bots.
        play_round(assets_root, scene, true, options, trace, r, level.name);
        play_round(assets_root, scene, false, options, trace, r, level.name);
        level.rounds.push_back(std::move(r));
    }
    return level;
}

// Without any finisher the CSV shows times of 0.00, where the text says "none".
std::string format_report(const std::vector<LevelReport>& levels, bool csv) {
    std::ostringstream out;
    if (csv)
        out << "level,name,rounds,rounds_ended,player_finished,player_qualified,player_median_s,player_p10_s,"
               "player_p90_s,bots,bots_crossed,bot_median_s,bot_p10_s,bot_p90_s,quota_reached,bot_respawns,"
               "player_respawns,knocks,obstacle_calls,falls_by_z,knocks_by_z\n";
    for (const LevelReport& level : levels) {
        Totals t = add_up(level);
        if (csv) {
            char b[512];
            std::snprintf(b, sizeof b, "%d,%s,%d,%d,%d,%d,%.2f,%.2f,%.2f,%d,%d,%.2f,%.2f,%.2f,%d,%d,%d,%d,%d,", level.scene,
                          level.name.c_str(), t.rounds, t.ended, t.player_finished, t.player_qualified,
                          double(quantile(t.player_times, 0.5f)), double(quantile(t.player_times, 0.1f)),
                          double(quantile(t.player_times, 0.9f)), t.bots, t.bots_crossed,
                          double(quantile(t.bot_times, 0.5f)), double(quantile(t.bot_times, 0.1f)),
                          double(quantile(t.bot_times, 0.9f)), t.quota_reached, t.bot_respawns, t.player_respawns,
                          t.knocks, t.obstacle_calls);
            // The band lists are quoted and separated by semicolons, so each stays in one CSV
            // column.
            out << b << '"' << bands(t.falls, "; ", 99) << "\",\"" << bands(t.knocks_by_band, "; ", 99) << "\"\n";
            continue;
        }
        out << "level " << level.scene << " (" << level.name << "), " << t.rounds << " seed(s)\n";
        out << "  player autopilot: finished " << t.player_finished << "/" << t.rounds << " ("
            << pct(t.player_finished, t.rounds) << "), qualified " << t.player_qualified << "/" << t.rounds << "\n";
        out << "  bots (player standing still): " << t.bots_crossed << "/" << t.bots << " crossed the line ("
            << pct(t.bots_crossed, t.bots) << "); the round ended by itself in " << t.ended << "/" << t.rounds << "\n";
        out << "  finishing times from the release: player " << times(t.player_times) << "\n";
        out << "                                    bots   " << times(t.bot_times) << "\n";
        out << "  quota reached in " << t.quota_reached << "/" << t.rounds << " round(s)\n";
        out << "  respawns: bots " << t.bot_respawns << ", player " << t.player_respawns << "; knock-downs " << t.knocks
            << " (obstacle calls on bots " << t.obstacle_calls << ")\n";
        // The text names only the four busiest bands, the CSV up to 99.
        out << "  falls by course z: " << bands(t.falls, ", ", 4) << "\n";
        out << "  knocks by course z: " << bands(t.knocks_by_band, ", ", 4) << "\n";
    }
    return out.str();
}

// The options write straight into `o`, which must therefore live until the command line has been
// parsed. Values already in it are the defaults that the help shows.
CLI::App* add_report_command(CLI::App& app, ReportOptions& o) {
    CLI::App* cmd = app.add_subcommand("report", "Headless rounds of levels with the autopilot: how fair and finishable each is");
    // Scenes 1 to 9 are the levels; play_round() treats 10 as the end of a round.
    cmd->add_option("--scene", o.scenes, "Build index of a level (repeatable)")->required()->check(CLI::Range(1, 9));
    cmd->add_option("--seeds", o.seeds, "Rounds per level, seeds first-seed onwards")->capture_default_str()->check(CLI::PositiveNumber);
    cmd->add_option("--first-seed", o.first_seed, "Seed of the first round")->capture_default_str();
    cmd->add_option("--max-seconds", o.max_seconds, "Game seconds a round may take")->capture_default_str()->check(CLI::PositiveNumber);
    cmd->add_flag("--csv", o.csv, "One CSV row per level");
    return cmd;
}

int report_command(const ReportOptions& options, const char* argv0) {
    std::string assets = engine::find_assets_root(argv0);
    std::vector<LevelReport> levels;
    for (int scene : options.scenes) levels.push_back(run_level_report(assets, scene, options));
    // Printed in one go after all levels have run, so a long report shows nothing on standard
    // output until the end.
    std::fputs(format_report(levels, options.csv).c_str(), stdout);
    return 0;
}

}  // namespace app
