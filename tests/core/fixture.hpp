/*
 * Gives the core tests a fresh world for each test and a component that writes its callbacks to
 * one shared journal. A test creates objects through recorder(), steps time with frame() or run(),
 * then compares what take() returns. The journal outlives a single test, so SetUp empties it
 * before the world is built.
 */
#pragma once
// A world with a scratch assets folder and a recording component, stepped by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace testing_support {

inline std::vector<std::string>& journal() {
    // A static inside an inline function is a single object across the test files that include
    // this header.
    static std::vector<std::string> j;
    return j;
}

// Writes every callback it gets to the journal as "<label>:<callback>".
class Recorder : public engine::Component {
public:
    std::string label = "r";
    int value = 0;
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start(value=" + std::to_string(value) + ")"); }
    void fixed_update() override { note("fixed"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void ping() { note("ping"); }
    void pong() { note("pong"); }
    void note(const std::string& what) { journal().push_back(label + ":" + what); }

    template <class R>
    static void reflect(R& r) {
        // The fields can be set from scene and prefab JSON, and the methods can be called by name
        // through invoke().
        r.field("label", &Recorder::label).field("value", &Recorder::value).method("ping", &Recorder::ping).method(
            "pong", &Recorder::pong);
    }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // Process id and test name keep test processes running at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-core-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        world = std::make_unique<engine::World>(dir.string());
    }
    void TearDown() override {
        // The world goes first, while its assets folder still exists.
        world.reset();
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    // Frames of 1/60 s (default) until `seconds` passed.
    void run(float seconds, float delta = 1.0f / 60.0f) { world->run_for(seconds, delta); }
    void frame(float delta = 1.0f / 60.0f) { world->frame(delta); }
    Recorder* recorder(const std::string& label) {
        auto* o = world->create_object(label);
        auto* r = o->add_component<Recorder>();
        // Awake and enable have already run inside add_component, so they are noted under the
        // default label as "r:awake" and "r:enable". Later notes carry the new label.
        r->label = label;
        return r;
    }
    std::vector<std::string> take() {
        // Copies and then clears, so a test sees just what happened since its last take().
        auto j = journal();
        journal().clear();
        return j;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
