#pragma once
// The real engine loop on the shipped assets, with scratch scenes written to a
// temporary folder, the trace kept in memory and input fed between frames the
// way the window feeds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/runtime/runtime.hpp"

namespace cameras {

using json = nlohmann::json;

inline json at(engine::Vec3 v) { return json::array({v.x, v.y, v.z}); }

// An empty marker object.
inline json point(const std::string& name, engine::Vec3 position) {
    return {{"name", name}, {"position", at(position)}};
}

class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("partyrun-cameras-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::RunOptions o;
        const char* assets = std::getenv("PARTYRUN_ASSETS");
        o.assets_root = assets ? assets : "assets";
        o.data_dir = (dir / "data").string();
        std::string error;
        rt = engine::Runtime::create(o, error);
        ASSERT_TRUE(rt) << error;
        world().trace().set_observer([this](const std::string& l) { lines.push_back(json::parse(l)); });
    }
    void TearDown() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }

    // Writes a scene with these root objects and loads it under build index `index`;
    // the first frame runs, so every component has started.
    void load(const json& objects, int index = 1) {
        std::filesystem::path file = dir / "scratch.json";
        std::ofstream(file) << json{{"name", "scratch"}, {"objects", objects}}.dump(1);
        world().load_scene_file(file.string(), index, "scratch");
        ASSERT_TRUE(frames(1)) << world().error();
    }
    bool frames(int n) { return rt->run_frames(n); }
    bool run(float seconds) { return rt->run_seconds(seconds); }
    engine::World& world() { return rt->world(); }
    engine::InputService& input() { return *world().service<engine::InputService>(); }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = world().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    engine::Vec3 position(const std::string& path) { return object(path).transform().position(); }
    template <class T>
    T& rig(const std::string& path) {
        T* c = object(path).get_component<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    // Debug log lines with exactly `text`.
    size_t logs(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines)
            if (l["ev"] == "log" && l["text"] == text) ++n;
        return n;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> rt;
    std::vector<json> lines;
};

// A round control that spawns the shipped player and bots on a floor, with the
// music animator whose "gamemusic" switch marks each start of the round.
inline json round_objects() {
    json spawns = json::array(), refs = json::array();
    for (int i = 0; i < 31; ++i) {
        std::string n = "sp" + std::to_string(i);
        spawns.push_back(point(n, {-12 + (i % 8) * 3.4f, 0.3f, -10 + (i / 8) * 3.6f}));
        refs.push_back("Spawns/" + n);
    }
    json manager = {{"type", "mainmanager"},
                    {"bodymaterials", {"skin_body_00"}},
                    {"glassmaterials", {"skin_glass_00"}},
                    {"bagmaterials", {"skin_bag_00"}},
                    {"gamemusic_animator", "Music"},
                    {"beginningwaittime", 0.5},
                    {"playerprefab", "prefabs/player"},
                    {"botprefab", "prefabs/bot"},
                    {"botposes", refs}};
    return json::array(
        {{{"name", "Floor"}, {"tag", "ground"}, {"layer", 17}, {"position", {0, -0.5, 80}},
          {"scale", {40, 1, 200}}, {"components", json::array({{{"type", "BoxCollider"}}})}},
         {{"name", "Spawns"}, {"children", spawns}},
         {{"name", "Music"}, {"components", json::array({{{"type", "Animator"}}})}},
         {{"name", "Main Manager"}, {"components", json::array({manager})}}});
}

}  // namespace cameras
