// Crowd: our agent records around Detour's crowd. Paths are solved here with a
// full-size search (Detour's own queue is slow for long courses) and handed to the
// crowd as corridors; the crowd steers, avoids and moves.
#include "engine/nav/nav_crowd.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/nav/nav_crowd_internal.hpp"
#include "engine/nav/nav_mesh_internal.hpp"

namespace engine::nav {

namespace {

// A truncated corridor (path over 255 polygons) is extended when this few are left.
constexpr int kExtendCorridorBelow = 32;
// A warp closer than this slides along the mesh and keeps the path.
constexpr float kWarpSlideDistance = 2.0f;
constexpr float kArriveEpsilon = 0.01f;
// A braking agent this close to its goal is placed on it (Detour would crawl the rest).
constexpr float kBrakeSettleDistance = 0.05f;
// An arrived agent pushed farther than this off its goal walks back.
constexpr float kReturnDistance = 0.3f;
constexpr float kTurnMinSpeed = 1e-3f;
// Velocity this close to the facing (radians) counts as straight ahead: no turn to compute.
constexpr float kFacingTolerance = 1e-4f;

bool finite(float v) { return std::isfinite(v); }
bool usable(const AgentParams& p) {
    const float values[] = {p.speed, p.acceleration, p.angular_speed, p.stopping_distance, p.radius, p.height};
    for (float v : values)
        if (!finite(v) || v < 0) return false;
    return p.radius > 0 && p.height > 0;
}

enum class Route {
    none,      // no path; the crowd holds the agent at zero desired velocity
    follow,    // the crowd steers along our corridor
    approach,  // auto-braking off: the last stretch at full speed, straight to the goal
    arrived,   // reached (or halted at the stopping distance); holds there, path kept
};

struct Agent {
    std::uint32_t generation = 0;
    bool alive = false;
    AgentParams params;
    bool enabled = false;
    int crowd_index = -1;  // Detour's slot while on the mesh
    Vec3 position;         // last known position while off the crowd
    float heading = 0;       // yaw, degrees
    Vec3 facing{0, 0, 1};    // the heading as a ground-plane direction
    bool stopped = false;

    bool pending = false;
    Vec3 requested;
    float held_remaining = -1;  // shown while a warp re-solves the path

    Route route = Route::none;
    PathStatus path_status = PathStatus::invalid;
    Vec3 goal;              // destination's mesh point
    dtPolyRef goal_ref = 0;
    bool truncated = false;  // the corridor stops short of a long path's end
    Vec3 end_point;          // where the corridor ends (goal, or nearest reachable point)
    Vec3 approach_dir;

    float applied_speed = -1;  // maxSpeed currently in Detour's params

    // remaining_distance: a per-step cache, and the straight path stored so a read only
    // walks Detour's few next corners and looks the rest up.
    mutable float remaining_cache = 0;
    mutable std::uint64_t remaining_stamp = 0;
    bool corners_fresh = false;  // Detour's corners were found on the current corridor
    mutable std::vector<Vec3> corners;
    mutable std::vector<float> corner_tail;  // distance from each corner to the corridor's end
    mutable std::size_t corner_cursor = 0;
};

}  // namespace

struct Crowd::Impl {
    const NavMesh::Impl& mesh;
    CrowdSettings settings;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;  // full-size searches and corridor moves
    const dtQueryFilter* filter = nullptr;
    std::vector<Agent> agents;
    std::vector<std::uint32_t> free_slots;
    int active = 0;
    std::uint64_t stamp = 1;  // bumped whenever positions or corridors change
    std::vector<dtPolyRef> path_buffer = std::vector<dtPolyRef>(kCorridorPolys);
    mutable std::vector<float> corner_buffer = std::vector<float>((kCorridorPolys + 1) * 3);

    Impl(const NavMesh& m, const CrowdSettings& s) : mesh(NavMeshAccess::impl(m)), settings(s) {
        settings.max_agents = std::clamp(settings.max_agents, 1, 16384);
        crowd = dtAllocCrowd();
        query = dtAllocNavMeshQuery();
        if (!crowd || !query || !crowd->init(settings.max_agents, settings.max_agent_radius, mesh.mesh) ||
            dtStatusFailed(query->init(mesh.mesh, search_node_budget(*mesh.mesh)))) {
            release();
            throw std::bad_alloc();
        }
        configure_avoidance(*crowd);
        filter = crowd->getFilter(0);
    }
    ~Impl() { release(); }
    void release() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        crowd = nullptr;
        query = nullptr;
    }

    Agent* find(AgentId id) {
        if (id.index >= agents.size()) return nullptr;
        Agent& a = agents[id.index];
        return a.alive && a.generation == id.generation ? &a : nullptr;
    }
    const Agent* find(AgentId id) const { return const_cast<Impl*>(this)->find(id); }
    dtCrowdAgent& detour(const Agent& a) { return *crowd->getEditableAgent(a.crowd_index); }
    const dtCrowdAgent& detour(const Agent& a) const { return *crowd->getAgent(a.crowd_index); }
    bool on_mesh(const Agent& a) const { return a.crowd_index >= 0; }

    // Checks that a call may act on the agent: it exists, is enabled and is on the mesh.
    NavStatus check_live(const Agent* a) const {
        if (!a) return NavStatus::unknown_agent;
        if (!a->enabled) return NavStatus::disabled;
        if (!on_mesh(*a)) return NavStatus::off_mesh;
        return NavStatus::ok;
    }

    // --- binding -----------------------------------------------------------------------

    MeshBinding bind(Agent& a, Vec3 position) {
        const MeshPoint p =
            snap_to_mesh(*query, *filter, position, settings.bind_max_vertical, settings.bind_max_horizontal);
        a.position = position;
        if (!p.ref) return {NavStatus::off_mesh, false, position};
        a.applied_speed = effective_speed(a);
        const dtCrowdAgentParams dp = detour_params(a.params, a.applied_speed);
        const int index = crowd->addAgent(raw(p.position), &dp);
        if (index < 0) return {NavStatus::crowd_full, false, position};
        a.crowd_index = index;
        ++active;
        dtCrowdAgent& ag = detour(a);
        ag.corridor.reset(p.ref, raw(p.position));  // the exact point we snapped to
        dtVcopy(ag.npos, raw(p.position));
        hold_still(a);
        a.position = p.position;
        ++stamp;
        return {NavStatus::ok, true, p.position};
    }

    void unbind(Agent& a) {
        if (!on_mesh(a)) return;
        a.position = to_vec3(detour(a).npos);
        crowd->removeAgent(a.crowd_index);
        a.crowd_index = -1;
        --active;
        drop_route(a);
        ++stamp;
    }

    // --- routes ------------------------------------------------------------------------

    // No path: the crowd holds the agent at zero desired velocity (it brakes to a halt).
    void hold_still(Agent& a) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(a.crowd_index, zero);
        a.route = Route::none;
    }

    void drop_route(Agent& a) {
        if (on_mesh(a)) hold_still(a);
        a.route = Route::none;
        a.path_status = PathStatus::invalid;
        a.truncated = false;
        a.pending = false;
        a.held_remaining = -1;
    }

    void halt(Agent& a) {
        dtCrowdAgent& ag = detour(a);
        dtVset(ag.vel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        dtVset(ag.dvel, 0, 0, 0);
    }

    void solve_request(Agent& a) {
        a.pending = false;
        a.held_remaining = -1;
        const MeshPoint goal = nearest_mesh_point(*query, *filter, a.requested, settings.destination_search_extents);
        if (!goal.ref) {
            drop_route(a);
            return;
        }
        a.goal = goal.position;
        a.goal_ref = goal.ref;
        plan(a);
    }

    // Solves a corridor from the agent's position to its goal.
    void plan(Agent& a) {
        dtCrowdAgent& ag = detour(a);
        // A goal already inside a complete corridor (a destination set again, a target
        // that moved a little) just shortens it; no search.
        if (a.route == Route::follow && !a.truncated) {
            const dtPolyRef* path = ag.corridor.getPath();
            const int n = ag.corridor.getPathCount();
            for (int k = 0; k < n; ++k) {
                if (path[k] != a.goal_ref) continue;
                std::copy(path, path + k + 1, path_buffer.begin());
                a.end_point = a.goal;
                a.path_status = PathStatus::complete;
                set_corridor(ag, path_buffer.data(), k + 1, a.end_point);
                a.corners_fresh = false;
                a.corners.clear();
                ++stamp;
                return;
            }
        }
        int n = 0;
        const dtStatus status = query->findPath(ag.corridor.getFirstPoly(), a.goal_ref, ag.npos, raw(a.goal), filter,
                                                path_buffer.data(), &n, kCorridorPolys);
        if (dtStatusFailed(status) || n == 0) {
            drop_route(a);
            return;
        }
        a.truncated = (status & DT_BUFFER_TOO_SMALL) != 0;
        a.path_status = (status & DT_PARTIAL_RESULT) ? PathStatus::partial : PathStatus::complete;
        a.end_point = a.goal;
        if (path_buffer[n - 1] != a.goal_ref)
            query->closestPointOnPoly(path_buffer[n - 1], raw(a.goal), raw(a.end_point), nullptr);
        set_corridor(ag, path_buffer.data(), n, a.end_point);
        a.route = Route::follow;
        a.corners_fresh = false;
        a.corners.clear();
        ++stamp;
    }

    // Top speed for the next step: 0 while stopped. With the end in sight, auto-braking
    // follows a braking curve that halts at the stopping distance (Detour's own slow-down
    // starts only two radii out, too late for fast agents); without it, full speed up to there.
    float effective_speed(const Agent& a, float dt = 0) const {
        if (a.stopped) return 0;
        if (a.route != Route::follow || a.truncated || !goal_in_sight(detour(a))) return a.params.speed;
        const float left = distance_2d(to_vec3(detour(a).npos), a.end_point);
        const float gap = left - a.params.stopping_distance;
        if (gap <= 0 && a.params.stopping_distance > 0) return 0;
        if (!a.params.auto_braking) return a.params.speed;
        // Looking one step ahead keeps fast agents from braking a frame late.
        const float ahead = dtVlen(detour(a).vel) * dt;
        float curve = std::sqrt(2 * a.params.acceleration * std::max(gap - ahead, 0.0f));
        // Inside two radii Detour scales the desired speed by left / (2 r) itself.
        const float detour_slowdown = 2 * a.params.radius;
        if (left < detour_slowdown) curve *= detour_slowdown / std::max(left, 1e-3f);
        return std::min(a.params.speed, curve);
    }

    // The crowd's last corner search saw the corridor's end with nothing in between.
    static bool goal_in_sight(const dtCrowdAgent& ag) {
        return ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
    }

    // --- the step ------------------------------------------------------------------------

    void before_step(Agent& a, float dt) {
        const float speed = effective_speed(a, dt);
        if (speed != a.applied_speed) {
            a.applied_speed = speed;
            const dtCrowdAgentParams dp = detour_params(a.params, speed);
            crowd->updateAgentParameters(a.crowd_index, &dp);
        }
        if (a.route != Route::approach) return;
        const dtCrowdAgent& ag = detour(a);
        Vec3 to = a.end_point - to_vec3(ag.npos);
        to.y = 0;
        a.approach_dir = to.normalized();
        const Vec3 v = a.approach_dir * speed;
        crowd->requestMoveVelocity(a.crowd_index, raw(v));
    }

    void after_step(Agent& a, float dt) {
        dtCrowdAgent& ag = detour(a);
        a.corners_fresh = true;
        turn_heading(a, to_vec3(ag.vel), dt);
        switch (a.route) {
            case Route::none: return;
            case Route::approach: finish_approach(a, ag); return;
            case Route::arrived:
                // Pushed off the goal by other agents: walk back to it.
                if (distance_2d(to_vec3(ag.npos), a.end_point) > a.params.stopping_distance + kReturnDistance) plan(a);
                return;
            case Route::follow: break;
        }
        if (a.truncated) {
            if (ag.corridor.getPathCount() < kExtendCorridorBelow) plan(a);
            return;
        }
        if (!goal_in_sight(ag)) return;
        const float left = distance_2d(to_vec3(ag.npos), a.end_point);
        const float stop = a.params.stopping_distance;
        if (a.params.auto_braking) {
            // Detour's last centimetres crawl; settle on the goal instead. (With a stopping
            // distance the braking curve already halts the agent there.)
            if (stop == 0 && left <= kBrakeSettleDistance) settle_on_goal(a, ag);
        } else if (stop > 0 && left <= stop) {
            arrive(a);
        } else if (left <= 2 * a.params.radius + a.params.speed * dt) {
            // Detour slows down inside two radii of the end; we drive the last stretch ourselves.
            a.route = Route::approach;
        }
    }

    void finish_approach(Agent& a, dtCrowdAgent& ag) {
        const Vec3 at = to_vec3(ag.npos);
        Vec3 to = a.end_point - at;
        to.y = 0;
        const float left = to.length();
        const bool passed = dot(to, a.approach_dir) <= 0;
        if (a.params.stopping_distance > 0 && left <= a.params.stopping_distance) {
            arrive(a);
        } else if (left <= kArriveEpsilon || passed) {
            settle_on_goal(a, ag);
        }
    }

    void settle_on_goal(Agent& a, dtCrowdAgent& ag) {
        ag.corridor.movePosition(raw(a.end_point), query, filter);
        dtVcopy(ag.npos, ag.corridor.getPos());
        arrive(a);
    }

    void arrive(Agent& a) {
        halt(a);
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(a.crowd_index, zero);
        a.route = Route::arrived;
    }

    static void turn_heading(Agent& a, Vec3 v, float dt) {
        if (v.x * v.x + v.z * v.z <= kTurnMinSpeed * kTurnMinSpeed) return;
        const float along = v.x * a.facing.x + v.z * a.facing.z;
        const float across = v.x * a.facing.z - v.z * a.facing.x;
        if (along > 0 && std::fabs(across) <= along * kFacingTolerance) return;  // running straight
        const float want = std::atan2(v.x, v.z) * kRad2Deg;
        const float step = a.params.angular_speed * dt;
        const float delta = delta_angle(a.heading, want);
        face(a, std::fabs(delta) <= step ? want : a.heading + (delta > 0 ? step : -step));
    }

    static void face(Agent& a, float yaw_deg) {
        a.heading = wrap360(yaw_deg);
        const float rad = a.heading * kDeg2Rad;
        a.facing = {std::sin(rad), 0, std::cos(rad)};
    }

    // --- reads ---------------------------------------------------------------------------

    float remaining(const Agent& a) const {
        if (!on_mesh(a)) return 0;
        if (a.pending && a.held_remaining >= 0) return a.held_remaining;
        const dtCrowdAgent& ag = detour(a);
        switch (a.route) {
            case Route::none: return 0;
            case Route::approach:
            case Route::arrived: return distance(to_vec3(ag.npos), a.end_point);
            case Route::follow: break;
        }
        if (a.remaining_stamp == stamp) return a.remaining_cache;
        float sum = a.corners_fresh ? remaining_from_corners(a, ag) : -1;
        if (sum < 0) sum = remaining_by_search(a, ag);
        if (a.truncated) sum += distance(to_vec3(ag.corridor.getTarget()), a.goal);  // estimate beyond the corridor
        a.remaining_cache = sum;
        a.remaining_stamp = stamp;
        return sum;
    }

    // Detour's next few corners plus the stored rest of the straight path; -1 when the
    // corners no longer lead onto the stored path (the corridor changed shape).
    float remaining_from_corners(const Agent& a, const dtCrowdAgent& ag) const {
        Vec3 from = to_vec3(ag.npos);
        if (ag.ncorners == 0) return distance(from, to_vec3(ag.corridor.getTarget()));
        float sum = 0;
        for (int i = 0; i < ag.ncorners; ++i) {
            const Vec3 c = to_vec3(&ag.cornerVerts[i * 3]);
            sum += distance(from, c);
            from = c;
        }
        if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) return sum;
        for (std::size_t j = a.corner_cursor; j < a.corners.size(); ++j) {
            if ((a.corners[j] - from).sqr_length() > 1e-6f) continue;
            a.corner_cursor = j;
            return sum + a.corner_tail[j];
        }
        return -1;
    }

    // The full straight path along the corridor; also stores it for the cheap reads.
    float remaining_by_search(const Agent& a, const dtCrowdAgent& ag) const {
        int ncorners = 0;
        const int max_corners = static_cast<int>(corner_buffer.size() / 3);
        query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount(),
                                corner_buffer.data(), nullptr, nullptr, &ncorners, max_corners);
        a.corners.resize(static_cast<std::size_t>(ncorners));
        a.corner_tail.resize(a.corners.size());
        for (int i = 0; i < ncorners; ++i) a.corners[i] = to_vec3(&corner_buffer[i * 3]);
        float tail = 0;
        for (int i = ncorners - 1; i >= 0; --i) {
            a.corner_tail[i] = tail;
            if (i > 0) tail += distance(a.corners[i - 1], a.corners[i]);
        }
        a.corner_cursor = 0;
        return ncorners > 0 ? tail + distance(to_vec3(ag.npos), a.corners[0]) : 0.0f;
    }
};

// ---- public calls ------------------------------------------------------------------------

Crowd::Crowd(const NavMesh& mesh, const CrowdSettings& settings) : impl_(std::make_unique<Impl>(mesh, settings)) {}
Crowd::~Crowd() = default;

AgentId Crowd::add_agent(Vec3 position, const AgentParams& params) {
    if (!usable(params)) return {};
    std::uint32_t index;
    if (!impl_->free_slots.empty()) {
        index = impl_->free_slots.back();
        impl_->free_slots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->agents.size());
        impl_->agents.emplace_back();
    }
    Agent& a = impl_->agents[index];
    const std::uint32_t generation = a.generation + 1;
    a = Agent{};
    a.generation = generation;
    a.alive = true;
    a.params = params;
    a.enabled = true;
    impl_->bind(a, position);
    return {index, generation};
}

NavStatus Crowd::remove_agent(AgentId id) {
    Agent* a = impl_->find(id);
    if (!a) return NavStatus::unknown_agent;
    impl_->unbind(*a);
    a->alive = false;
    impl_->free_slots.push_back(id.index);
    return NavStatus::ok;
}

bool Crowd::contains(AgentId id) const { return impl_->find(id) != nullptr; }

MeshBinding Crowd::enable(AgentId id, Vec3 position) {
    Agent* a = impl_->find(id);
    if (!a) return {NavStatus::unknown_agent, false, position};
    if (a->enabled) {
        const bool bound = impl_->on_mesh(*a);
        return {bound ? NavStatus::ok : NavStatus::off_mesh, bound, this->position(id)};
    }
    a->enabled = true;
    return impl_->bind(*a, position);
}

NavStatus Crowd::disable(AgentId id) {
    Agent* a = impl_->find(id);
    if (!a) return NavStatus::unknown_agent;
    impl_->unbind(*a);
    impl_->drop_route(*a);
    a->enabled = false;
    return NavStatus::ok;
}

bool Crowd::is_enabled(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a && a->enabled;
}

bool Crowd::is_on_navmesh(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a && a->enabled && impl_->on_mesh(*a);
}

NavStatus Crowd::set_destination(AgentId id, Vec3 target) {
    Agent* a = impl_->find(id);
    if (const NavStatus s = impl_->check_live(a); s != NavStatus::ok) return s;
    a->requested = target;
    a->pending = true;
    return NavStatus::ok;
}

NavStatus Crowd::reset_path(AgentId id) {
    Agent* a = impl_->find(id);
    if (const NavStatus s = impl_->check_live(a); s != NavStatus::ok) return s;
    impl_->drop_route(*a);
    ++impl_->stamp;
    return NavStatus::ok;
}

bool Crowd::path_pending(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a && a->pending;
}

bool Crowd::has_path(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a && impl_->on_mesh(*a) && a->route != Route::none;
}

PathStatus Crowd::path_status(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a && impl_->on_mesh(*a) && a->route != Route::none ? a->path_status : PathStatus::invalid;
}

Vec3 Crowd::destination(AgentId id) const {
    const Agent* a = impl_->find(id);
    if (a && impl_->on_mesh(*a) && a->route != Route::none) return a->goal;
    return position(id);
}

float Crowd::remaining_distance(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a ? impl_->remaining(*a) : 0.0f;
}

NavStatus Crowd::set_stopped(AgentId id, bool stopped) {
    Agent* a = impl_->find(id);
    if (const NavStatus s = impl_->check_live(a); s != NavStatus::ok) return s;
    a->stopped = stopped;
    if (stopped) impl_->halt(*a);
    return NavStatus::ok;
}

bool Crowd::is_stopped(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a && a->stopped;
}

Vec3 Crowd::velocity(AgentId id) const {
    const Agent* a = impl_->find(id);
    if (!a || !a->enabled || !impl_->on_mesh(*a)) return {};
    return to_vec3(impl_->detour(*a).vel);
}

NavStatus Crowd::set_velocity(AgentId id, Vec3 velocity) {
    Agent* a = impl_->find(id);
    if (const NavStatus s = impl_->check_live(a); s != NavStatus::ok) return s;
    if (!finite(velocity.x) || !finite(velocity.y) || !finite(velocity.z)) return NavStatus::bad_params;
    dtVcopy(impl_->detour(*a).vel, raw(velocity));
    return NavStatus::ok;
}

MeshBinding Crowd::warp(AgentId id, Vec3 target) {
    Agent* a = impl_->find(id);
    if (!a) return {NavStatus::unknown_agent, false, target};
    if (!a->enabled) return {NavStatus::disabled, false, target};
    if (!impl_->on_mesh(*a)) return impl_->bind(*a, target);

    Impl& m = *impl_;
    const MeshPoint p =
        snap_to_mesh(*m.query, *m.filter, target, m.settings.bind_max_vertical, m.settings.bind_max_horizontal);
    if (!p.ref) {
        m.unbind(*a);
        a->position = target;
        return {NavStatus::off_mesh, false, target};
    }
    dtCrowdAgent& ag = m.detour(*a);
    ++m.stamp;
    if (distance_2d(to_vec3(ag.npos), p.position) <= kWarpSlideDistance) {
        ag.corridor.movePosition(raw(p.position), m.query, m.filter);
        if (distance_2d(to_vec3(ag.corridor.getPos()), p.position) <= kArriveEpsilon) {
            dtVcopy(ag.npos, ag.corridor.getPos());
            return {NavStatus::ok, true, to_vec3(ag.npos)};
        }
    }
    // A jump (or a slide that got blocked): start over from the new point.
    const float before = m.remaining(*a);
    a->corners_fresh = false;
    ag.corridor.reset(p.ref, raw(p.position));
    dtVcopy(ag.npos, raw(p.position));
    ag.boundary.reset();
    m.halt(*a);
    if (a->route != Route::none) {
        if (!a->pending) a->requested = a->goal;
        a->pending = true;
        a->held_remaining = before;
        m.hold_still(*a);  // until the next update solves the path again
    }
    return {NavStatus::ok, true, p.position};
}

Vec3 Crowd::position(AgentId id) const {
    const Agent* a = impl_->find(id);
    if (!a) return {};
    return impl_->on_mesh(*a) ? to_vec3(impl_->detour(*a).npos) : a->position;
}

float Crowd::heading_deg(AgentId id) const {
    const Agent* a = impl_->find(id);
    return a ? a->heading : 0.0f;
}

Quat Crowd::rotation(AgentId id) const { return Quat::angle_axis(heading_deg(id), Vec3::up()); }

NavStatus Crowd::set_heading(AgentId id, float yaw_deg) {
    Agent* a = impl_->find(id);
    if (!a) return NavStatus::unknown_agent;
    if (!finite(yaw_deg)) return NavStatus::bad_params;
    Impl::face(*a, yaw_deg);
    return NavStatus::ok;
}

const AgentParams& Crowd::params(AgentId id) const {
    static const AgentParams defaults;
    const Agent* a = impl_->find(id);
    return a ? a->params : defaults;
}

NavStatus Crowd::set_params(AgentId id, const AgentParams& params) {
    Agent* a = impl_->find(id);
    if (!a) return NavStatus::unknown_agent;
    if (!usable(params)) return NavStatus::bad_params;
    a->params = params;
    if (impl_->on_mesh(*a)) {
        a->applied_speed = impl_->effective_speed(*a);
        const dtCrowdAgentParams dp = detour_params(params, a->applied_speed);
        impl_->crowd->updateAgentParameters(a->crowd_index, &dp);
    }
    return NavStatus::ok;
}

void Crowd::update(float dt) {
    Impl& m = *impl_;
    if (!(dt > 0)) dt = 0;
    // Path requests first, in agent order, so the same calls give the same paths.
    for (Agent& a : m.agents)
        if (a.alive && a.pending && m.on_mesh(a)) m.solve_request(a);
    if (dt == 0) return;
    for (Agent& a : m.agents)
        if (a.alive && m.on_mesh(a)) m.before_step(a, dt);
    m.crowd->update(dt, nullptr);
    ++m.stamp;
    for (Agent& a : m.agents)
        if (a.alive && m.on_mesh(a)) m.after_step(a, dt);
}

std::size_t Crowd::agent_count() const { return impl_->agents.size() - impl_->free_slots.size(); }
int Crowd::active_count() const { return impl_->active; }

}  // namespace engine::nav
