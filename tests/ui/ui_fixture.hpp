/*
 * Builds a fresh world for a test, feeds it pointer input and gathers the results in two separate
 * logs. Input passes from press(), drag() or release() into the input service and takes effect in
 * the frame that follows. Probe callbacks land in the process-wide journal, read with take(),
 * while engine trace lines land in the fixture's own list, read with trace_of(). load() empties
 * both logs, so call it before the actions to be checked.
 */
#pragma once
// A world with the input and UI services, a scratch assets folder and a probe component
// that records pointer events and clicks, stepped frame by frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_service.hpp"

namespace ui_testing {

// One list shared by all probes in the process, so SetUp() must clear it or a test would see its
// predecessor's events.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes "<object>:<event>" for pointer events and for its click methods.
class UiProbe : public engine::Component, public engine::PointerHandler {
public:
    void on_pointer_enter() override { note("enter"); }
    void on_pointer_exit() override { note("exit"); }
    void on_pointer_down() override { note("down"); }
    void on_pointer_up() override { note("up"); }
    void onplay() { note("onplay"); }
    void onshop() { note("onshop"); }
    void note(const std::string& what) { journal().push_back(game_object().name() + ":" + what); }
    template <class R>
    static void reflect(R& r) {
        // These strings are what a scene's onClick entry gives as "method".
        r.method("onplay", &UiProbe::onplay).method("onshop", &UiProbe::onshop);
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // The process id keeps parallel runs apart. A parameterized test's name contains a slash,
        // so this can be a nested path, which create_directories handles.
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-ui-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        world = std::make_unique<engine::World>(dir.string());
        auto in = engine::make_input_service(*world);
        // Taken before the move, since the unique_ptr is empty afterwards.
        input = in.get();
        world->add_service(std::move(in));
        auto u = engine::make_ui_service(*world);
        ui = u.get();
        world->add_service(std::move(u));
        world->trace().set_observer([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // The trace observer writes into this fixture, so the world goes first, while the trace
        // list still exists.
        world.reset();
        std::filesystem::remove_all(dir);
    }
    // Loads a scene whose objects are given as a JSON list, and runs one frame.
    void load(const std::string& objects_json) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "scene.json") << R"({"name": "ui", "objects": )" << objects_json << "}";
        world->load_scene_file((dir / "scene.json").string());
        frame();
        journal().clear();
        trace.clear();
    }
    void frame() { world->frame(1.0f / 60.0f); }
    // A real pointer through the input service, one frame per phase.
    void press(engine::Vec2 p) {
        input->feed_pointer(0, p, engine::PointerPhase::Down);
        frame();
    }
    void release(engine::Vec2 p) {
        input->feed_pointer(0, p, engine::PointerPhase::Up);
        frame();
    }
    void drag(engine::Vec2 p) {
        input->feed_pointer(0, p, engine::PointerPhase::Move);
        frame();
    }
    std::vector<std::string> take() { return std::exchange(journal(), {}); }
    std::vector<std::string> trace_of(const std::string& ev) const {
        std::vector<std::string> out;
        // The closing quote is part of the match, so "text" does not also match a longer event
        // name.
        for (auto& l : trace)
            if (l.find("\"ev\":\"" + ev + "\"") != std::string::npos) out.push_back(l);
        return out;
    }
    engine::Button* button(const std::string& path) {
        auto* o = world->find(path);
        return o ? o->get_component<engine::Button>() : nullptr;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    // Borrowed from the world, which owns both services; invalid once TearDown() resets it.
    engine::InputService* input = nullptr;
    engine::UiService* ui = nullptr;
    std::vector<std::string> trace;
};

}  // namespace ui_testing
