#pragma once
// Puts the engine together for one run: the world, the saved settings, the
// trace and the services (physics, navigation, input, animation, audio and a
// renderer: the null one headless, the OpenGL one in a window).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"

namespace engine::settings {
class Store;
}

namespace engine {

struct RunOptions {
    std::string assets_root;               // folder with build_settings.json
    std::optional<std::string> data_dir;   // saved settings live here (settings.db)
    uint64_t seed = 1;                     // the one random source of the simulation
    float fps = 60;                        // headless frame rate: delta = 1 / fps
    std::string trace_file;                // JSON Lines trace, empty for none
    std::vector<std::pair<std::string, int>> set_prefs;  // --set KEY=INT, written before the first frame
    bool echo_log = false;                 // debug log lines to standard error too
    std::string input_file;                // timed input script (engine/input/README.md)
    bool sound = false;                    // play through the sound card (windowed play); silent otherwise
};

class Runtime {
public:
    // Builds a runtime or returns null with one clear line in `error`.
    static std::unique_ptr<Runtime> create(const RunOptions& options, std::string& error);
    ~Runtime();

    World& world() { return *world_; }
    settings::Store& store() { return *store_; }
    // Problems met while opening the settings (each already reported once).
    const std::vector<std::string>& notices() const { return notices_; }
    float frame_delta() const { return 1.0f / options_.fps; }

    // Requests a scene by build index (or a scene file) for the first frame.
    bool start_scene(int build_index, std::string& error);
    void start_scene_file(const std::string& file);
    // Runs fixed-delta frames as fast as possible; false (with world().error()) when a load failed.
    bool run_frames(int frames);
    bool run_seconds(float seconds);

private:
    Runtime() = default;
    RunOptions options_;
    std::unique_ptr<settings::Store> store_;
    std::unique_ptr<World> world_;
    std::vector<std::string> notices_;
};

// The assets folder: $PARTYRUN_ASSETS, else `assets/` beside the executable's build folder, else ./assets.
std::string find_assets_root(const char* argv0);

}  // namespace engine
