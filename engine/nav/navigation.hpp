#pragma once
// Game-facing navigation: the agent component and queries on the scene's navmesh.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/nav/nav_agent.hpp"

namespace engine {
class World;

// The scene's navigation mesh: baked when a scene finishes loading from its static,
// non-trigger colliders (nothing with a Rigidbody), with parameters from the scene
// file's "settings": {"navigation": {...}} (keys in engine/nav/README.md).
namespace navigation {
// Bakes again from the current scene (LevelBaker); agents rebind. False when no mesh results.
bool rebuild(World& w);
// Nearest mesh point within `max_distance` of p (horizontally and vertically).
bool sample_position(World& w, Vec3 p, float max_distance, Vec3* out);
// Corners of the shortest path; false when no complete path exists (corners of a partial one are still given).
bool calculate_path(World& w, Vec3 from, Vec3 to, std::vector<Vec3>* corners);
}  // namespace navigation
}  // namespace engine
