/*
 * Declares the command line, then runs the handler of the subcommand that was parsed, or plays the
 * game when there was none. CLI11 writes the values into the option structs during parsing, so
 * add_to() comes first, then the parse, then run(). Scene runs and screenshots share
 * make_runtime(), which builds a runtime from the common options and adds the game's services.
 * Wrong usage and scenes that cannot start return 2, while failures to create the runtime or to
 * run return 1.
 */
#include "app/commands.hpp"

#include <charconv>
#include <cstdio>

#include "app/game_services.hpp"
#include "app/replay_recorder.hpp"
#include "app/screenshot.hpp"
#include "app/window_play.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/settings/open_store.hpp"
#include "game/cameras/alternative_camera.hpp"

namespace app {

// CLI11 keeps a reference to each field, so o has to outlive the parse.
static void add_common(CLI::App* cmd, CommonOptions& o) {
    cmd->add_option("--data-dir", o.data_dir, "Folder of the saved settings (default: the user's data directory)");
    cmd->add_option("--seed", o.seed, "Seed of the simulation's random source")->capture_default_str();
    cmd->add_option("--trace", o.trace_file, "Write the event trace (JSON Lines) to this file");
    cmd->add_flag("--log", o.log, "Echo debug log lines to standard error");
    cmd->add_option("--camera", o.camera, "Watch levels through another camera rig")
        ->check(CLI::IsMember(game::alternative_camera_names()));
}

// The comfort options and the chosen alternative camera apply after every scene load.
static void add_camera(engine::Runtime& rt, const CommonOptions& o) { add_game_services(rt.world(), o.camera); }

// Stores the pointer of each subcommand, which run() asks whether it was parsed. The pointers are
// null until then, so run() must not be called first.
void Commands::add_to(CLI::App& app) {
    // These three are bound to the same fields as the options of run and screenshot: "--seed 5
    // run" and "run --seed 5" both put 5 into common_.seed.
    app.add_option("--data-dir", common_.data_dir, "Folder of the saved settings (default: the user's data directory)");
    app.add_option("--seed", common_.seed, "Seed of the simulation's random source");
    app.add_option("--camera", common_.camera, "Watch levels through another camera rig")
        ->check(CLI::IsMember(game::alternative_camera_names()));
    run_cmd_ = app.add_subcommand("run", "Run one scene headless at a fixed frame rate, as fast as possible");
    auto* scene = run_cmd_->add_option("--scene", run_.scene, "Build index of the scene (0 menu, 1-9 levels, 10 results, 11 cup)");
    auto* file = run_cmd_->add_option("--scene-file", run_.scene_file, "A scene file that is not in the build settings");
    // Giving both is a parse error, so run_scene() never has to choose between an index and a file
    // the user both asked for.
    scene->excludes(file);
    run_cmd_->add_option("--seconds", run_.seconds, "Game seconds to run")->capture_default_str()->check(CLI::NonNegativeNumber);
    run_cmd_->add_option("--fps", run_.fps, "Frames per second (frame delta 1/fps)")->capture_default_str()->check(CLI::PositiveNumber);
    run_cmd_->add_option("--set", run_.sets, "Write a saved setting before the run, KEY=INT (repeatable)");
    run_cmd_->add_option("--input", run_.input_file, "Timed input script (JSON list; see engine/input/README.md)")
        ->check(CLI::ExistingFile);
    add_common(run_cmd_, common_);

    shot_cmd_ = app.add_subcommand("screenshot", "Simulate a scene headless, then render one frame to a PNG");
    shot_cmd_->add_option("--scene", shot_.scene, "Build index of the scene")->required();
    shot_cmd_->add_option("--at", shot_.at, "Game seconds to simulate first")->check(CLI::NonNegativeNumber);
    shot_cmd_->add_option("--out", shot_.out, "PNG file to write")->required();
    shot_cmd_->add_option("--size", shot_.size, "Picture size WxH")->capture_default_str();
    shot_cmd_->add_flag("--require-content", shot_.require_content, "Fail when the frame has no objects and no UI");
    add_common(shot_cmd_, common_);

    autoplay_cmd_ = add_autoplay_command(app, autoplay_);
    replay_cmd_ = add_replay_command(app, replay_);
    report_cmd_ = add_report_command(app, report_);

    settings_cmd_ = app.add_subcommand("settings", "Read and edit the saved settings (settings.db in the data directory)");
    // The allowed words are checked during parsing; run_settings() relies on that and treats
    // whatever is not list, get or set as reset.
    settings_cmd_->add_option("action", settings_.action, "list | get KEY | set KEY VALUE | reset")
        ->required()
        ->check(CLI::IsMember({"list", "get", "set", "reset"}));
    settings_cmd_->add_option("args", settings_.args, "KEY [VALUE]");
    settings_cmd_->add_option("--data-dir", common_.data_dir, "Folder of the saved settings");
}

// The order of these tests does not matter as long as the app accepts at most one subcommand, as
// main() demands.
int Commands::run(CLI::App& app) {
    if (run_cmd_->parsed()) return run_scene();
    if (settings_cmd_->parsed()) return run_settings();
    if (shot_cmd_->parsed()) return run_screenshot();
    if (autoplay_cmd_->parsed()) return autoplay_command(autoplay_, argv0_);
    if (replay_cmd_->parsed()) return replay_command(replay_, argv0_);
    if (report_cmd_->parsed()) return report_command(report_, argv0_);
    (void)app;
    return play();
}

// True only when the whole text is one number that fits an int. "12x" fails because reading stops
// at the x, an empty text and "+5" fail because no number starts there, and 2147483648 fails as
// out of range.
static bool parse_int(const std::string& text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// Holds what the commands have in common; callers add their own parts, such as sound, settings or
// an input script, to the copy they get.
engine::RunOptions Commands::options(float fps) const {
    engine::RunOptions o;
    o.assets_root = engine::find_assets_root(argv0_);
    o.data_dir = common_.data_dir;
    o.seed = common_.seed;
    o.fps = fps;
    o.trace_file = common_.trace_file;
    o.echo_log = common_.log;
    return o;
}

// Returns null after printing the reason, so callers only have to pass on an exit code. The sets
// and the input file go in before the runtime is created, the services after it.
std::unique_ptr<engine::Runtime> Commands::make_runtime(float fps, std::vector<std::pair<std::string, int>> sets,
                                                        std::string input_file) {
    engine::RunOptions o = options(fps);
    o.set_prefs = std::move(sets);
    o.input_file = std::move(input_file);
    std::string error;
    auto rt = engine::Runtime::create(o, error);
    if (!rt) std::fprintf(stderr, "partyrun: %s\n", error.c_str());
    else add_camera(*rt, common_);
    return rt;
}

int Commands::run_scene() {
    // A scene of -1 means that no index was given, which is fine only when a scene file is named.
    if (run_.scene < 0 && run_.scene_file.empty()) {
        std::fprintf(stderr, "partyrun run: give --scene N or --scene-file FILE\n");
        return 2;
    }
    std::vector<std::pair<std::string, int>> sets;
    for (auto& s : run_.sets) {
        // The first equals sign splits the text: "a=5" gives key a and value 5, "=5" is refused
        // for its empty key, and "a=b=5" is refused because "b=5" is not a number. All entries are
        // checked before the runtime is made, so one bad entry stops the run before any setting is
        // written.
        auto eq = s.find('=');
        int v = 0;
        if (eq == std::string::npos || eq == 0 || !parse_int(s.substr(eq + 1), v)) {
            std::fprintf(stderr, "partyrun run: --set takes KEY=INT, not '%s'\n", s.c_str());
            return 2;
        }
        sets.emplace_back(s.substr(0, eq), v);
    }
    auto rt = make_runtime(run_.fps, std::move(sets), run_.input_file);
    if (!rt) return 1;
    std::string error;
    if (!run_.scene_file.empty()) rt->start_scene_file(run_.scene_file);
    else if (!rt->start_scene(run_.scene, error)) {
        std::fprintf(stderr, "partyrun: %s\n", error.c_str());
        return 2;
    }
    if (!rt->run_seconds(run_.seconds)) {
        std::fprintf(stderr, "partyrun: %s\n", rt->world().error().c_str());
        return 1;
    }
    return 0;
}

int Commands::run_screenshot() {
    ScreenshotOptions o;
    o.at_seconds = shot_.at;
    o.out_file = shot_.out;
    o.require_content = shot_.require_content;
    // The size is checked first, so a mistyped one fails before a runtime is built and a scene
    // loaded.
    if (!parse_screenshot_size(shot_.size, o.width, o.height)) {
        std::fprintf(stderr, "partyrun screenshot: --size takes WxH (16 to 8192), not '%s'\n", shot_.size.c_str());
        return 2;
    }
    // The simulation before the picture runs at 60 frames per second, with no settings written and
    // no input script.
    auto rt = make_runtime(60, {}, "");
    if (!rt) return 1;
    std::string error;
    if (!rt->start_scene(shot_.scene, error)) {
        std::fprintf(stderr, "partyrun: %s\n", error.c_str());
        return 2;
    }
    return screenshot_command(*rt, o);
}

// Works on the store directly, without a runtime, so no assets are needed. Notices and errors go
// to standard error, which leaves only keys and values on standard output for scripts to read.
int Commands::run_settings() {
    auto opened = engine::settings::open_in_data_dir(common_.data_dir);
    for (auto& n : opened.notices) std::fprintf(stderr, "%s\n", n.c_str());
    auto& store = opened.store;
    const auto& a = settings_.args;
    // Demands the exact number of arguments, so "get" with a key and a value is an error rather
    // than a silent read. It must pass before a[0] or a[1] is touched.
    auto want = [&](size_t n) {
        if (a.size() == n) return true;
        std::fprintf(stderr, "partyrun settings %s: expected %zu argument(s)\n", settings_.action.c_str(), n);
        return false;
    };
    if (settings_.action == "list") {
        if (!want(0)) return 2;
        for (auto& [k, v] : store.list()) std::printf("%s=%d\n", k.c_str(), v);
    } else if (settings_.action == "get") {
        if (!want(1)) return 2;
        // get() below returns its default of 0 for a missing key, which would look like a stored
        // 0, so the key is looked up first.
        if (!store.has(a[0])) {
            std::fprintf(stderr, "partyrun settings get: no key '%s'\n", a[0].c_str());
            return 1;
        }
        std::printf("%d\n", store.get(a[0], 0));
    } else if (settings_.action == "set") {
        if (!want(2)) return 2;
        int v = 0;
        if (!parse_int(a[1], v)) {
            std::fprintf(stderr, "partyrun settings set: '%s' is not a 32-bit whole number\n", a[1].c_str());
            return 2;
        }
        store.set(a[0], v);
    } else {
        // Only reset gets here. It takes no arguments, so "reset KEY" is refused instead of
        // clearing the whole store.
        if (!want(0)) return 2;
        store.clear();
    }
    return 0;
}

// Runs when no subcommand was given. It builds its runtime itself instead of through
// make_runtime(), because sound has to be switched on in the options before the runtime is
// created.
int Commands::play() {
    if (display_available()) {
        engine::RunOptions o = options(60);
        o.sound = true;
        std::string error;
        auto rt = engine::Runtime::create(o, error);
        if (!rt) {
            std::fprintf(stderr, "partyrun: %s\n", error.c_str());
            return 1;
        }
        add_camera(*rt, common_);
        // Gets the same seed and camera as the runtime and its services. Being declared after rt,
        // it is destroyed before the runtime it refers to.
        RoundRecorder recorder(*rt, common_.seed, replay_folder(common_.data_dir), common_.camera);
        return play_in_window(*rt, &recorder, argv0_);
    }
    // No display: one tournament from the menu's Play, the autopilot at the stick; its round
    // and tournament lines are the transcript.
    std::printf("partyrun: no display; playing headless\n");
    // The other fields keep their defaults: one tournament, replay files written, no window and a
    // limit of 30 game minutes.
    AutoplayOptions headless;
    headless.seed = common_.seed;
    headless.data_dir = common_.data_dir;
    headless.trace_file = common_.trace_file;
    return autoplay_command(headless, argv0_);
}

}  // namespace app
