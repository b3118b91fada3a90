// How our agents are configured inside Detour's crowd.
#include <cstring>

#include "engine/nav/nav_crowd_internal.hpp"
#include "engine/nav/nav_mesh_internal.hpp"

namespace engine::nav {

const char* describe(NavStatus status) {
    switch (status) {
        case NavStatus::ok: return "ok";
        case NavStatus::unknown_agent: return "no such navigation agent (removed or never added)";
        case NavStatus::disabled: return "the navigation agent is disabled";
        case NavStatus::off_mesh: return "the navigation agent is not on the navmesh";
        case NavStatus::crowd_full: return "the crowd already holds its maximum number of agents";
        case NavStatus::bad_params: return "negative or non-finite navigation agent settings";
    }
    return "unknown navigation status";
}

// Detour hands its avoidance settings out read-only, so slot 0 is copied, changed and written
// back; fields not set here keep Detour's defaults.
void configure_avoidance(dtCrowd& crowd) {
    // Detour's defaults with a lighter adaptive search: 7 directions, 2 rings, 3 refinements.
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    crowd.setObstacleAvoidanceParams(0, &p);
}

// The speed limit comes from max_speed alone and params.speed is not read, so a caller can halt an
// agent without touching its settings.
dtCrowdAgentParams detour_params(const AgentParams& params, float max_speed) {
    dtCrowdAgentParams p{};
    p.radius = params.radius;
    p.height = params.height;
    p.maxAcceleration = params.acceleration;
    p.maxSpeed = max_speed;
    // Without avoidance the agent sees no neighbours: no dodging and no push-apart.
    p.collisionQueryRange = params.obstacle_avoidance ? params.radius * 12.0f : 0.01f;
    // Ranges grow with the agent: radius 0.5 gives 15 units here and a neighbour range of 6 with
    // avoidance on.
    p.pathOptimizationRange = params.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (params.obstacle_avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Slot 0 is the one configure_avoidance fills.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

// Needs npath of at least 1, because the last entry becomes the target polygon. The corridor's own
// position is not changed, so path[0] should be the polygon the agent stands in.
void set_corridor(dtCrowdAgent& agent, const dtPolyRef* path, int npath, Vec3 target) {
    agent.corridor.setCorridor(raw(target), path, npath);
    // The cached walls belong to the old corridor; clearing them makes Detour collect them afresh.
    agent.boundary.reset();
    agent.partial = false;
    agent.targetState = DT_CROWDAGENT_TARGET_VALID;
    agent.targetRef = path[npath - 1];
    std::memcpy(agent.targetPos, raw(target), sizeof agent.targetPos);
    agent.targetPathqRef = DT_PATHQ_INVALID;
    agent.targetReplan = false;
    agent.targetReplanTime = 0;
}

}  // namespace engine::nav
