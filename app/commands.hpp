/*
 * CLI11 writes parsed values straight into the structs that Commands holds as members, so one
 * object has to live from add_to() through the parse to run(). CommonOptions feeds the runtimes
 * that Commands makes itself, while autoplay, replay and report get structs of their own.
 */
#pragma once
// The command line: one options struct and one handler per command.
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "app/replay_command.hpp"
#include "app/report.hpp"
#include "engine/runtime/runtime.hpp"

namespace app {

struct CommonOptions {
    // Left empty unless the option is given, which stands for the user's data directory.
    std::optional<std::string> data_dir;
    std::string camera;  // an alternative camera rig for levels
    uint64_t seed = 1;
    std::string trace_file;
    bool log = false;
};

struct RunCommand {
    // A value below 0 means no index was given; run_scene() then needs scene_file.
    int scene = -1;
    std::string scene_file;
    float seconds = 10;
    float fps = 60;
    std::vector<std::string> sets;  // KEY=INT
    std::string input_file;
};

struct ShotCommand {
    int scene = 0;
    float at = 0;
    std::string out;
    std::string size = "1280x720";
    bool require_content = false;
};

struct SettingsCommand {
    std::string action;  // list | get | set | reset
    std::vector<std::string> args;
};

class Commands {
public:
    // Keeps the pointer, not a copy, so the text must outlive this object; it is used later to
    // find the assets.
    explicit Commands(const char* argv0) : argv0_(argv0) {}
    void add_to(CLI::App& app);
    int run(CLI::App& app);

private:
    int run_scene();
    int run_settings();
    int run_screenshot();
    engine::RunOptions options(float fps) const;
    std::unique_ptr<engine::Runtime> make_runtime(float fps, std::vector<std::pair<std::string, int>> sets,
                                                  std::string input_file);
    int play();

    const char* argv0_;
    CommonOptions common_;
    RunCommand run_;
    SettingsCommand settings_;
    ShotCommand shot_;
    AutoplayOptions autoplay_;
    ReplayOptions replay_;
    ReportOptions report_;
    CLI::App* autoplay_cmd_ = nullptr;
    CLI::App* replay_cmd_ = nullptr;
    CLI::App* report_cmd_ = nullptr;
    CLI::App* shot_cmd_ = nullptr;
    CLI::App* run_cmd_ = nullptr;
    CLI::App* settings_cmd_ = nullptr;
};

}  // namespace app
