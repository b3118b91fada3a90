#pragma once
// Inside engine/nav only: how our agents are set up in Detour's crowd, shared by
// Crowd and the raw baseline the benchmark compares it with.
#include <DetourCrowd.h>

#include "engine/nav/nav_crowd.hpp"

namespace engine::nav {

// A corridor holds fewer than 256 polygons (Detour asserts npath < 256).
inline constexpr int kCorridorPolys = 255;

// Sets the avoidance quality every agent uses (Detour's slot 0).
void configure_avoidance(dtCrowd& crowd);
// Detour's agent parameters for ours, with the top speed given separately (0 while halted).
dtCrowdAgentParams detour_params(const AgentParams& params, float max_speed);
// Gives the agent a solved corridor and a valid move target, bypassing Detour's own
// path queue. The move target is the corridor's last polygon, so Detour never replans
// on its own; `target` must lie in that polygon.
void set_corridor(dtCrowdAgent& agent, const dtPolyRef* path, int npath, Vec3 target);

}  // namespace engine::nav
