/*
 * Reveals a button on scene 10 once a recording exists, and runs the replay viewer as a child
 * process when the button's click count changes. after_frame is polled once per frame; a new scene
 * serial makes the offer start over. A press blocks the caller until the child has ended.
 */
#include "app/watch_offer.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/replay_recorder.hpp"
#include "engine/render/window.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/ui/button.hpp"

extern char** environ;

namespace app {

bool WatchOffer::after_frame() {
    engine::World& w = runtime_.world();
    if (w.current_scene_serial() != scene_serial_) {
        scene_serial_ = w.current_scene_serial();
        offered_ = false;
    }
    if (w.active_scene_index() != 10 || recorder_.last_file().empty()) return false;
    engine::GameObject* o = w.find(std::string("Canvas/") + watch_button_name);
    if (!offered_) {
        // Inactive objects are found by path only through their parent.
        engine::GameObject* canvas = w.find("Canvas");
        engine::GameObject* button = nullptr;
        if (canvas)
            for (engine::GameObject* child : canvas->children())
                if (child->name() == watch_button_name) button = child;
        if (!button) return false;
        button->set_active(true);
        offered_ = true;
        o = button;
        // The count at the moment of showing is the baseline, so just later presses start the
        // viewer.
        if (auto* b = o->get_component<engine::Button>()) clicks_seen_ = b->click_count();
    }
    auto* b = o ? o->get_component<engine::Button>() : nullptr;
    if (!b || b->click_count() == clicks_seen_) return false;
    clicks_seen_ = b->click_count();
    return watch(recorder_.last_file().string());
}

bool WatchOffer::watch(const std::string& file) {
    // On Linux this path names the running binary itself, so the spawn does not depend on argv0.
    std::string exe = "/proc/self/exe";
    std::vector<std::string> args{argv0_, "replay", file, "--window", "--ending"};
    // These pointers reach into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "partyrun: cannot start the replay viewer\n");
        return false;
    }
    // Keep the game's window answering while the viewer runs; its input is dropped.
    int status = 0;
    // WNOHANG gives 0 while the child runs; its pid or an error ends the loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        window_.poll_events();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return true;
}

}  // namespace app
