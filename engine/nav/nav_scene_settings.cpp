/*
 * Turns the navigation block of a scene's settings into bake settings by starting from the
 * defaults and overwriting them through a table of key names and field pointers. A missing block
 * or key leaves the defaults alone, and a bad value is reported without stopping the rest.
 */
#include "engine/nav/nav_scene_settings.hpp"

#include <cmath>
#include <string_view>

namespace engine::nav {

NavBuildSettings settings_from_scene(const nlohmann::json& scene_settings, std::string* problems) {
    NavBuildSettings s;
    if (!scene_settings.is_object()) return s;
    auto it = scene_settings.find("navigation");
    if (it == scene_settings.end() || !it->is_object()) return s;
    const nlohmann::json& nav = *it;
    const struct {
        const char* key;
        float* value;
    } keys[] = {
        {"agent_radius", &s.agent_radius}, {"agent_height", &s.agent_height}, {"max_climb", &s.max_climb},
        {"max_slope", &s.max_slope_deg},   {"max_slope_deg", &s.max_slope_deg},  // older level files
        {"cell_size", &s.cell_size},       {"cell_height", &s.cell_height},
    };
    // Keys are read in table order, so max_slope_deg wins over max_slope when a file has both.
    for (const auto& k : keys) {
        auto v = nav.find(k.key);
        if (v == nav.end()) continue;
        // max_climb may be 0 (flat levels); everything else must be positive.
        bool zero_ok = std::string_view(k.key) == "max_climb";
        // is_number comes first because get<double> throws on a string or null. A max_climb of 0
        // passes, while an agent_radius of 0 or "0.5" in quotes keeps its default.
        if (v->is_number() && std::isfinite(v->get<double>()) && (v->get<double>() > 0 || (zero_ok && v->get<double>() == 0))) {
            *k.value = v->get<float>();
        } else if (problems) {
            if (!problems->empty()) *problems += ", ";
            *problems += std::string("navigation.") + k.key + " must be a positive number";
        }
    }
    return s;
}

}  // namespace engine::nav
