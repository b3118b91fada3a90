/*
 * Runs a Detour crowd directly on an existing navigation mesh, planning each route itself instead
 * of sending the crowd a move request. set_destination() searches with a separate query and puts
 * the result into the agent's corridor, which update() then follows. The mesh is used in place, so
 * it must outlive this object.
 */
#include "engine/nav/baseline/raw_crowd_baseline.hpp"

#include <new>
#include <vector>

#include "engine/nav/nav_crowd_internal.hpp"
#include "engine/nav/nav_mesh_internal.hpp"

namespace engine::nav {

struct RawCrowdBaseline::Impl {
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    // Allocated once and overwritten by each search, so planning needs no new buffer.
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kCorridorPolys);

    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
};

RawCrowdBaseline::RawCrowdBaseline(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : impl_(std::make_unique<Impl>()) {
    dtNavMesh* nav = NavMeshAccess::impl(mesh).mesh;
    impl_->crowd = dtAllocCrowd();
    impl_->query = dtAllocNavMeshQuery();
    // If this throws, impl_ is already built, so its destructor frees whatever was allocated.
    if (!impl_->crowd || !impl_->query || !impl_->crowd->init(max_agents, max_agent_radius, nav) ||
        dtStatusFailed(impl_->query->init(nav, search_node_budget(*nav))))
        throw std::bad_alloc();
    configure_avoidance(*impl_->crowd);
}

RawCrowdBaseline::~RawCrowdBaseline() = default;

int RawCrowdBaseline::add_agent(Vec3 position, const AgentParams& params) {
    const dtCrowdAgentParams p = detour_params(params, params.speed);
    // Detour returns -1 when all agent slots are taken.
    return impl_->crowd->addAgent(raw(position), &p);
}

bool RawCrowdBaseline::set_destination(int agent, Vec3 target) {
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent);
    const dtQueryFilter* filter = impl_->crowd->getFilter(0);
    const float extents[3] = {5, 10, 5};
    dtPolyRef goal_ref = 0;
    Vec3 goal;
    impl_->query->findNearestPoly(raw(target), extents, filter, &goal_ref, raw(goal));
    // The reference stays 0 when no polygon lies within 5 units sideways or 10 up or down of the
    // target.
    if (!goal_ref) return false;
    int n = 0;
    const dtStatus status = impl_->query->findPath(ag->corridor.getFirstPoly(), goal_ref, ag->npos, raw(goal), filter,
                                                   impl_->path.data(), &n, kCorridorPolys);
    if (dtStatusFailed(status) || n == 0) return false;
    Vec3 end = goal;
    // A search can succeed with a path that stops short of the goal; the end point is then moved
    // onto the last polygon reached, so that it lies inside the corridor.
    if (impl_->path[n - 1] != goal_ref) impl_->query->closestPointOnPoly(impl_->path[n - 1], raw(goal), raw(end), nullptr);
    set_corridor(*ag, impl_->path.data(), n, end);
    return true;
}

void RawCrowdBaseline::update(float dt) { impl_->crowd->update(dt, nullptr); }

Vec3 RawCrowdBaseline::position(int agent) const { return to_vec3(impl_->crowd->getAgent(agent)->npos); }
Vec3 RawCrowdBaseline::velocity(int agent) const { return to_vec3(impl_->crowd->getAgent(agent)->vel); }

}  // namespace engine::nav
