#pragma once
// The real engine loop with the real assets: saved settings in a scratch
// folder, the trace recorded in memory, and scratch scene files for set-ups
// the shipped levels do not have.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input_service.hpp"
#include "engine/runtime/runtime.hpp"

namespace game_start {

using json = nlohmann::json;

class RaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-game-start-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }

    // A runtime on the shipped assets; `prefs` are written before the first frame.
    void boot(uint64_t seed = 1, std::vector<std::pair<std::string, int>> prefs = {}, float fps = 60) {
        engine::RunOptions o;
        const char* assets = std::getenv("PARTYRUN_ASSETS");
        o.assets_root = assets ? assets : "assets";
        o.data_dir = (dir / "data").string();
        o.seed = seed;
        o.fps = fps;
        o.set_prefs = std::move(prefs);
        std::string error;
        rt = engine::Runtime::create(o, error);
        ASSERT_TRUE(rt) << error;
        rt->world().trace().set_observer([this](const std::string& l) { lines.push_back(json::parse(l)); });
    }
    // Loads a shipped scene by build index and runs `seconds`.
    void play(int index, float seconds) {
        std::string error;
        ASSERT_TRUE(rt->start_scene(index, error)) << error;
        ASSERT_TRUE(rt->run_seconds(seconds)) << rt->world().error();
    }
    // Writes a scratch scene and loads it as if it had build index `index`.
    void load_scratch(const json& scene, int index, const std::string& name = "scratch") {
        std::filesystem::path file = dir / (name + ".json");
        std::ofstream(file) << scene.dump(1);
        world().load_scene_file(file.string(), index, name);
    }
    // Plays input events whose "t" counts from now (seconds of real time).
    void input(json script) {
        double now = world().time().real_time;
        for (auto& e : script) e["t"] = e["t"].get<double>() + now;
        auto parsed = engine::input::InputScript::parse(script.dump(), "test input");
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
        auto* service = world().service<engine::InputService>();
        ASSERT_NE(service, nullptr) << "the runtime has no input service";
        service->set_script(engine::input::InputScript(std::move(parsed.events)));
    }
    bool run(float seconds) { return rt->run_seconds(seconds); }
    bool frames(int n) { return rt->run_frames(n); }
    engine::World& world() { return rt->world(); }

    // Trace events of kind `ev` (optionally with `key` == `value`).
    std::vector<json> events(const std::string& ev) const {
        std::vector<json> out;
        for (auto& l : lines)
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    // Log lines with exactly `text`.
    size_t logs(const std::string& text) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const json& l) { return l["ev"] == "log" && l["text"] == text; }));
    }
    // Game time of the first log line `text`, or -1.
    double first_log_time(const std::string& text) const {
        for (auto& l : lines)
            if (l["ev"] == "log" && l["text"] == text) return l["t"].get<double>();
        return -1;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> rt;
    std::vector<json> lines;
};

}  // namespace game_start
