// The scene's navmesh and crowd, and the once-per-frame agent step.
#include "engine/nav/navigation_service.hpp"

#include <cmath>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_scene_settings.hpp"
#include "engine/physics/static_geometry.hpp"

namespace engine {

ENGINE_COMPONENT(NavMeshAgent)

namespace {
// Agents as wide as the widest bot fit the crowd's neighbour grid.
nav::CrowdSettings crowd_settings() {
    nav::CrowdSettings s;
    s.max_agent_radius = 1.5f;
    return s;
}
}  // namespace

NavigationService::NavigationService(World& world) : world_(world) {}

NavigationService::~NavigationService() {
    // Agents outlive the service at world teardown: leave them unbound, touching nothing else.
    for (NavMeshAgent* a : agents_) {
        a->service_ = nullptr;
        a->id_ = {};
        a->slot_ = -1;
    }
}

void NavigationService::scene_loaded(World& world) {
    // The new scene's objects are not active yet, so their colliders are not collected:
    // bake once they are (first navigation update, or an agent call after activation).
    bake_pending_ = true;
    loading_objects_.clear();
    for (const auto& o : world.objects())
        if (o->alive() && o->scene_serial() == world.current_scene_serial()) loading_objects_.emplace_back(o.get());
    // Agents of persistent objects stay in the list; their old crowd goes with the old mesh.
    for (NavMeshAgent* a : agents_) a->id_ = {};
    crowd_.reset();
    mesh_.reset();
}

bool NavigationService::scene_activated() const {
    for (const Ref<GameObject>& r : loading_objects_) {
        GameObject* o = r.get();
        if (!o || o->active_in_hierarchy() || !o->active_self()) continue;
        const GameObject* p = o->parent();
        if (!p || p->active_in_hierarchy()) return false;  // due to be activated, not yet
    }
    return true;
}

void NavigationService::bake_if_ready() {
    if (bake_pending_ && scene_activated()) bake_now();
}

bool NavigationService::rebuild() { return bake_now(); }

bool NavigationService::bake_now() {
    bake_pending_ = false;
    loading_objects_.clear();
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    physics::collect_static_geometry(world_, vertices, indices);
    nav::NavInput input;
    input.vertices = std::move(vertices);
    input.indices.assign(indices.begin(), indices.end());

    std::string problems;
    nav::NavBuildSettings settings = nav::settings_from_scene(world_.scene_settings(), &problems);
    if (!problems.empty()) world_.log("navigation settings: " + problems + " (defaults used)");

    for (NavMeshAgent* a : agents_) a->id_ = {};
    crowd_.reset();
    mesh_.reset();
    bake_error_.clear();
    if (input.triangle_count() == 0) {
        bake_error_ = "no static geometry";  // menus and empty scenes: nothing to say
        return false;
    }
    nav::BakeResult r = nav::bake(input, settings);
    if (!r) {
        bake_error_ = r.error;
        world_.log("navmesh bake failed: " + r.error);
        return false;
    }
    mesh_ = std::move(r.mesh);
    crowd_ = std::make_unique<nav::Crowd>(*mesh_, crowd_settings());
    for (NavMeshAgent* a : agents_) join_crowd(*a);
    return true;
}

const nav::NavMesh* NavigationService::mesh() {
    bake_if_ready();
    return mesh_.get();
}

nav::Crowd* NavigationService::crowd() {
    bake_if_ready();
    return crowd_.get();
}

void NavigationService::add_agent(NavMeshAgent& agent) {
    if (agent.slot_ < 0) {
        agent.slot_ = int(agents_.size());
        agents_.push_back(&agent);
    }
    if (crowd_ && !agent.id_) join_crowd(agent);
}

void NavigationService::remove_agent(NavMeshAgent& agent) {
    if (crowd_ && agent.id_) crowd_->remove_agent(agent.id_);
    agent.id_ = {};
    int slot = agent.slot_;
    if (slot < 0 || slot >= int(agents_.size()) || agents_[slot] != &agent) return;
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = slot;
    agents_.pop_back();
    agent.slot_ = -1;
}

void NavigationService::join_crowd(NavMeshAgent& agent) {
    Transform& t = agent.transform();
    Vec3 at = t.position() - Vec3{0, agent.base_offset_, 0};
    nav::AgentId id = crowd_->add_agent(at, agent.params());
    if (!id) {
        world_.log("NavMeshAgent on '" + agent.game_object().name() + "': bad steering settings; agent left out");
        return;
    }
    agent.id_ = id;
    Vec3 f = t.forward();
    crowd_->set_heading(id, (f.x == 0 && f.z == 0) ? 0.0f : std::atan2(f.x, f.z) * kRad2Deg);
    if (agent.stopped_) crowd_->set_stopped(id, true);
    if (crowd_->is_on_navmesh(id)) {
        agent.write_transform(crowd_->position(id), crowd_->rotation(id));
        if (agent.has_queued_target_) crowd_->set_destination(id, agent.queued_target_);
    } else if (agent.has_queued_target_) {
        world_.log("NavMeshAgent.set_destination on '" + agent.game_object().name() +
                   "': the agent is not on the navmesh");
    }
    agent.has_queued_target_ = false;
}

void NavigationService::navigation(World&, float dt) {
    if (bake_pending_) bake_now();
    if (!crowd_) return;
    nav::Crowd& crowd = *crowd_;
    // Physics or a script moved the transform: the agent follows before it steers.
    for (NavMeshAgent* a : agents_)
        if (a->id_ && a->moved_externally())
            crowd.warp(a->id_, a->transform().position() - Vec3{0, a->base_offset_, 0});
    crowd.update(dt);
    if (dt <= 0) return;  // frozen: nothing moved or turned
    for (NavMeshAgent* a : agents_)
        if (a->id_ && crowd.is_on_navmesh(a->id_)) a->write_transform(crowd.position(a->id_), crowd.rotation(a->id_));
}

std::unique_ptr<Service> make_navigation_service(World& world) { return std::make_unique<NavigationService>(world); }

}  // namespace engine
