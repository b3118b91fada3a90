/*
 * Gives each test a fresh engine::World on its own temporary folder and takes both away
 * afterwards. A test writes its assets with write, moves time on with run or frame, then looks at
 * the services directly or at the trace. Each trace line lands in trace_lines as text, and events
 * and logs_containing parse that list when asked. The helpers need the world that SetUp makes, so
 * a derived fixture with its own SetUp has to call this one first.
 */
#pragma once
// A world with a scratch assets folder and the animation, audio (null device), input and
// pool services, stepped by hand; the trace is captured in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_service.hpp"
#include "engine/audio/audio_service.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/pool/pool.hpp"

namespace service_testing {

class ServiceWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id, suite and test name keep tests that run side by side out of each other's
        // files. The remove_all below clears anything left under the same name.
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-anim2-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        world = std::make_unique<engine::World>(dir.string());
        world->add_service(engine::make_input_service(*world));
        world->add_service(engine::make_animation_service(*world));
        world->add_service(engine::make_audio_service(*world, std::make_unique<engine::audio::NullAudioDevice>()));
        world->add_service(engine::make_pool_service(*world));
        // The observer keeps a pointer to this fixture, so the world must not outlive trace_lines.
        world->trace().set_observer([this](const std::string& line) { trace_lines.push_back(line); });
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so trace_lines would go before the world.
        // Resetting here ends the world while its observer's target still exists, and before the
        // folder is deleted.
        world.reset();
        std::filesystem::remove_all(dir);
    }

    void write(const std::string& name, const std::string& text) {
        // Creates the parent folders, so a name may contain subfolders. The temporary stream below
        // closes at the end of its statement, so the file is complete on return.
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    // Frames of 1/60 s until `seconds` passed.
    void run(float seconds) { world->run_for(seconds, 1.0f / 60.0f); }
    void frame() { world->frame(1.0f / 60.0f); }
    double now() const { return world->time().time; }

    // Trace events of one kind, parsed.
    std::vector<nlohmann::json> events(const std::string& ev) const {
        // Every call parses all lines captured so far. A line without "ev" counts as having an
        // empty kind, and one that is not JSON throws and fails the test.
        std::vector<nlohmann::json> out;
        for (auto& l : trace_lines) {
            auto j = nlohmann::json::parse(l);
            if (j.value("ev", "") == ev) out.push_back(j);
        }
        return out;
    }
    // Debug log lines containing `text`.
    int logs_containing(const std::string& text) const {
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        int n = 0;
        for (auto& j : events("log"))
            if (j["text"].get<std::string>().find(text) != std::string::npos) ++n;
        return n;
    }

    engine::AnimationService& animation() { return *world->service<engine::AnimationService>(); }
    engine::AudioService& audio() { return *world->service<engine::AudioService>(); }
    engine::InputService& input() { return *world->service<engine::InputService>(); }
    engine::PoolService& pools() { return *world->service<engine::PoolService>(); }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> trace_lines;
};

}  // namespace service_testing
