/*
 * Builds one run of the engine and steps it. create() makes the world, opens the trace, loads the
 * build settings, opens the saved settings and adds the services; the caller then picks a scene
 * and runs frames with a fixed delta. The Runtime owns the settings store and lends it to the
 * world as a raw pointer, so the store has to outlive the world. When create() fails it returns
 * null, and whatever was built so far is released with the half-made Runtime.
 */
#include "engine/runtime/runtime.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/ads/simulated_sdk.hpp"
#include "engine/anim/animation_service.hpp"
#include "engine/audio/audio_service.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/sdl_audio_device.hpp"
#include "engine/input/input_service.hpp"
#include "engine/nav/navigation_service.hpp"
#include "engine/physics/physics_service.hpp"
#include "engine/platform/platform_service.hpp"
#include "engine/pool/pool.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/settings/open_store.hpp"
#include "engine/ui/ui_service.hpp"

namespace engine {

namespace fs = std::filesystem;

std::string find_assets_root(const char* argv0) {
    // An empty variable counts as unset. A non-empty one is returned as it stands, without
    // checking that the folder exists.
    if (const char* env = std::getenv("PARTYRUN_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    // Walks up from the executable's folder: for /a/build/game it tries /a/build, then /a, then /.
    // Requiring build_settings.json keeps an unrelated "assets" folder from matching.
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "assets" / "build_settings.json", ec)) return (dir / "assets").string();
        // The parent of the root is the root itself, so the loop would never end without this
        // break.
        if (dir == dir.root_path()) break;
    }
    return "assets";
}

Runtime::~Runtime() {
    world_.reset();  // components may still write settings while tearing down
    store_.reset();
}

std::unique_ptr<Runtime> Runtime::create(const RunOptions& options, std::string& error) {
    std::unique_ptr<Runtime> rt(new Runtime());
    rt->options_ = options;
    // frame_delta() divides by fps, so zero is refused before anything is built.
    if (rt->options_.fps <= 0) {
        error = "--fps must be above 0";
        return nullptr;
    }
    rt->world_ = std::make_unique<World>(options.assets_root);
    World& w = *rt->world_;
    w.random().reseed(options.seed);
    w.set_log_echo(options.echo_log);
    // The trace opens before the settings do, so that the set_prefs writes below can appear in it.
    if (!options.trace_file.empty() && !w.trace().open(options.trace_file, error)) return nullptr;
    std::string build_file = options.assets_root + "/build_settings.json";
    if (!w.load_build_settings(build_file, error)) return nullptr;

    auto opened = settings::open_in_data_dir(options.data_dir);
    for (auto& n : opened.notices) std::fprintf(stderr, "%s\n", n.c_str());
    rt->notices_ = opened.notices;
    rt->store_ = std::make_unique<settings::Store>(std::move(opened.store));
    settings::Store& s = *rt->store_;
    // Store::set calls this after trying the write, even when the write failed, so the trace shows
    // the value that was asked for.
    s.set_write_observer([&w](const std::string& key, int value) {
        if (w.trace().enabled()) w.trace().emit("pref", {{"key", key}, {"value", value}});
    });
    s.set_clear_observer([&w] {
        if (w.trace().enabled()) w.trace().emit("prefs_cleared");
    });
    s.set_problem_reporter([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    w.set_prefs(&s);
    // Runs once the observers are in place and before any service is added. When a key is
    // repeated, the last value wins.
    for (auto& [key, value] : options.set_prefs) s.set(key, value);

    // Services in frame order: input first, the UI after it reads this frame's touches and clicks.
    w.add_service(make_input_service(w));
    w.add_service(make_physics_service(w));
    w.add_service(make_navigation_service(w));
    w.add_service(make_animation_service(w));
    w.add_service(make_pool_service(w));
    std::unique_ptr<audio::AudioDevice> sound;
    if (options.sound) {
        auto opened_audio = audio::SdlAudioDevice::open();
        // A sound card that fails to open does not fail the run; the null device below takes its
        // place.
        if (opened_audio.device) sound = std::move(opened_audio.device);
        else std::fprintf(stderr, "audio: %s; playing silently\n", opened_audio.error.c_str());
    }
    if (!sound) sound = std::make_unique<audio::NullAudioDevice>();
    w.add_service(make_audio_service(w, std::move(sound)));
    w.add_service(make_ui_service(w));
    // The ad SDK after the UI: an ad closed by a click this frame reports in this frame.
    w.add_service(ads::make_ad_service(w, options.assets_root));
    w.add_service(platform::make_platform_service(w, options.assets_root, options.data_dir));
    w.add_service(make_render_service(w, std::make_unique<render::NullRenderer>()));
    // The script is loaded into the input service, so that service must already have been added.
    if (!options.input_file.empty() && !w.service<InputService>()->load_script(options.input_file, error))
        return nullptr;
    return rt;
}

bool Runtime::start_scene(int build_index, std::string& error) {
    if (!world_->build_settings().by_index(build_index)) {
        error = "no scene with build index " + std::to_string(build_index) + " in the build settings";
        return false;
    }
    world_->load_scene(build_index);
    return true;
}

void Runtime::start_scene_file(const std::string& file) { world_->load_scene_file(file); }

bool Runtime::run_frames(int frames) {
    float dt = frame_delta();
    // The error is checked after each frame, so a failed load ends the run at that frame. A count
    // of zero or less runs nothing and returns true.
    for (int i = 0; i < frames; ++i) {
        world_->frame(dt);
        if (!world_->error().empty()) return false;
    }
    return true;
}

// Rounds to the nearest whole frame: at 60 fps, 0.5 s gives 30 frames, 0.01 s (0.6) gives 1 and
// 0.005 s (0.3) gives none.
bool Runtime::run_seconds(float seconds) { return run_frames(int(std::lround(seconds * options_.fps))); }

}  // namespace engine
