#pragma once
// Small scenes for the set-ups the shipped levels do not have: a bare floor
// with a round control, or a camera rig on its own.
#include <string>

#include <nlohmann/json.hpp>

namespace game_start {

using json = nlohmann::json;

inline json floor_slab(float length = 200, float width = 40) {
    return {{"name", "Floor"}, {"tag", "ground"}, {"layer", 17}, {"position", {0, -0.5, length / 2 - 20}},
            {"scale", {width, 1, length}},
            {"components", json::array({{{"type", "BoxCollider"}}, {{"type", "MeshRenderer"}, {"mesh", "box"}}})}};
}

// A floor, `points` spawn points, the counter text, the finish line, the music
// animator and a round control wired to them, with the shipped runner templates.
inline json round_scene(int points, int finish_level = 1, const json& manager_fields = json::object()) {
    json spawns = json::array(), refs = json::array();
    for (int i = 0; i < points; ++i) {
        std::string n = "sp" + std::to_string(i);
        spawns.push_back({{"name", n}, {"position", {-12 + (i % 8) * 3.4, 0.3, -10 + (i / 8) * 3.6}}});
        refs.push_back("Spawns/" + n);
    }
    json skins = json::array({"skin_body_00", "skin_body_01", "skin_body_02"});
    json manager = {{"type", "mainmanager"},
                    {"bodymaterials", skins},
                    {"glassmaterials", json::array({"skin_glass_00", "skin_glass_01", "skin_glass_02"})},
                    {"bagmaterials", json::array({"skin_bag_00", "skin_bag_01", "skin_bag_02"})},
                    {"finishscript", "Finish"},
                    {"qualifiedcount_text", "Counter"},
                    {"gamemusic_animator", "Music"},
                    {"beginningwaittime", 0.5},
                    {"playerprefab", "prefabs/player"},
                    {"botprefab", "prefabs/bot"},
                    {"botposes", refs}};
    manager.update(manager_fields);
    return {{"name", "scratch"},
            {"objects",
             json::array({floor_slab(),
                          {{"name", "Spawns"}, {"children", spawns}},
                          {{"name", "Counter"},
                           {"components", json::array({{{"type", "UiRect"}}, {{"type", "Text"}, {"text", "-"}}})}},
                          {{"name", "Finish"},
                           {"position", {0, 2, 150}},
                           {"components", json::array({{{"type", "finishcontrol"}, {"levelint", finish_level}}})}},
                          {{"name", "Music"}, {"components", json::array({{{"type", "Animator"}}})}},
                          {{"name", "Main Manager"}, {"components", json::array({manager})}}})}};
}

}  // namespace game_start
