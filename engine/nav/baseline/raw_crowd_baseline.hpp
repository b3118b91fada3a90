#pragma once
// Detour's crowd driven directly, with the same mesh, agent parameters and corridors as
// engine::nav::Crowd: the floor bench_nav measures our layer against. Not for game code.
#include <memory>

#include "engine/nav/nav_crowd.hpp"

namespace engine::nav {

class RawCrowdBaseline {
public:
    RawCrowdBaseline(const NavMesh& mesh, int max_agents, float max_agent_radius);
    ~RawCrowdBaseline();
    RawCrowdBaseline(const RawCrowdBaseline&) = delete;
    RawCrowdBaseline& operator=(const RawCrowdBaseline&) = delete;

    // Adds an agent where Detour places it; returns its crowd index or -1.
    int add_agent(Vec3 position, const AgentParams& params);
    // Solves the path with a full-size search and hands it over as the corridor, as Crowd does.
    bool set_destination(int agent, Vec3 target);
    // Exactly one dtCrowd::update(dt).
    void update(float dt);
    // Where the agent stands now.
    Vec3 position(int agent) const;
    // The agent's velocity after the last update.
    Vec3 velocity(int agent) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
