#pragma once
// The world's navigation: owns the scene's navmesh and crowd, binds agents and
// steps them once per frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/service.hpp"
#include "engine/nav/nav_crowd.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace engine {

class GameObject;
class NavMeshAgent;
class World;

class NavigationService : public Service {
public:
    explicit NavigationService(World& world);
    ~NavigationService() override;

    std::string_view service_name() const override { return "navigation"; }
    // Warps agents moved by physics or script, one crowd update, writes transforms.
    void navigation(World& world, float dt) override;
    // Marks the scene's navmesh for baking at the next navigation update (or first use).
    void scene_loaded(World& world) override;

    // Bakes from the current scene now; agents rebind. False (and a log line) when nothing was baked.
    bool rebuild();
    // The mesh, baking first if a scene load asked for one (null when there is none).
    const nav::NavMesh* mesh();
    // The crowd on the mesh (null when there is no mesh).
    nav::Crowd* crowd();
    // The reason the last bake failed (empty after a success).
    const std::string& bake_error() const { return bake_error_; }

    // --- called by NavMeshAgent ------------------------------------------------
    // An agent was enabled: joins the list and, when the mesh exists, the crowd.
    void add_agent(NavMeshAgent& agent);
    // An agent was disabled or destroyed: leaves the crowd and the list.
    void remove_agent(NavMeshAgent& agent);
    // Bakes now if a scene load asked for a bake and the scene's objects are all active
    // (a call from inside the scene's activation waits for the next navigation update).
    void bake_if_ready();
    // True from a scene load until its bake.
    bool bake_pending() const { return bake_pending_; }
    // Agents in the list (enabled ones).
    std::size_t agent_count() const { return agents_.size(); }

private:
    bool bake_now();
    bool scene_activated() const;
    void join_crowd(NavMeshAgent& agent);

    World& world_;
    std::unique_ptr<nav::NavMesh> mesh_;
    std::unique_ptr<nav::Crowd> crowd_;
    std::string bake_error_;
    bool bake_pending_ = true;  // a world built in code bakes at its first navigation update
    std::vector<Ref<GameObject>> loading_objects_;  // the new scene's objects until they are all active
    std::vector<NavMeshAgent*> agents_;             // enabled agents, flat
};

// The navigation service for `world` (added by the runtime, or by tests with world.add_service).
std::unique_ptr<Service> make_navigation_service(World& world);

}  // namespace engine
