#pragma once
// Navmesh bake settings from a scene file's "settings": {"navigation": {...}} block.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/nav/nav_mesh.hpp"

namespace engine::nav {

// The bake settings a scene asks for: the defaults with agent_radius, agent_height,
// max_climb, max_slope (degrees; also read as max_slope_deg), cell_size and cell_height replaced where present.
// A key with a non-number or non-positive value keeps its default and is named in `problems`.
NavBuildSettings settings_from_scene(const nlohmann::json& scene_settings, std::string* problems = nullptr);

}  // namespace engine::nav
