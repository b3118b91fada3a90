#pragma once
// Navigation agents steered as one crowd on a baked mesh: paths, local steering,
// avoidance between agents and headings. Agents are plain ids; the navigation-agent
// component maps its fields and calls onto this.
#include <cstdint>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace engine::nav {

// Names an agent of one Crowd; a removed agent's id never names anything again.
struct AgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no agent
    explicit operator bool() const { return generation != 0; }
    bool operator==(const AgentId&) const = default;
};

// Steering settings of one agent; the defaults are the game's agent defaults.
struct AgentParams {
    float speed = 3.5f;              // top speed, units/s
    float acceleration = 8.0f;       // units/s^2
    float angular_speed = 120.0f;    // deg/s the heading may turn toward the velocity
    float stopping_distance = 0.0f;  // the agent halts this far (along the path) from its destination
    bool auto_braking = true;        // slow down on arrival; off = full speed up to the destination
    float radius = 0.5f;
    float height = 2.0f;
    bool obstacle_avoidance = true;  // steer around other agents (off: ignores them)
};

// Outcome of an agent call. Anything but `ok` means the call changed nothing.
enum class NavStatus {
    ok,
    unknown_agent,  // removed, or never added
    disabled,       // the agent is disabled
    off_mesh,       // the agent is not on the navmesh
    crowd_full,     // max_agents agents are already on the mesh
    bad_params,     // negative or non-finite steering settings
};
// A short English description for logs.
const char* describe(NavStatus status);

// Where an agent ended up after enable or warp.
struct MeshBinding {
    NavStatus status = NavStatus::ok;
    bool on_mesh = false;
    Vec3 position;  // the snapped mesh point when on the mesh, else the given position
};

struct CrowdSettings {
    int max_agents = 400;               // agents on the mesh at once (1..16384)
    float max_agent_radius = 1.0f;      // sizes Detour's neighbour grid
    float bind_max_vertical = 2.0f;     // enable/warp snap at most this far up or down...
    float bind_max_horizontal = 1.0f;   // ...and this far sideways, else the agent is off the mesh
    Vec3 destination_search_extents{5.0f, 10.0f, 5.0f};  // box searched for a destination's mesh point
};

// The agents on one mesh. The mesh must outlive the crowd. Same calls, same results.
class Crowd {
public:
    // Sets up Detour's crowd on the mesh; throws std::bad_alloc if it cannot.
    explicit Crowd(const NavMesh& mesh, const CrowdSettings& settings = {});
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Adds an enabled agent and binds it to the mesh at once, as enable does; check
    // is_on_navmesh (a full crowd also leaves it off the mesh). Returns an empty id only
    // for bad params (see set_params).
    AgentId add_agent(Vec3 position, const AgentParams& params = {});
    // Removes the agent for good.
    NavStatus remove_agent(AgentId id);
    // True while the id names an agent of this crowd.
    bool contains(AgentId id) const;

    // Enables the agent and binds it to the nearest mesh point within the bind limits
    // (2 up/down, 1 sideways); it starts with no path. Returns the snapped position to
    // pull the transform onto. Enabling an enabled agent changes nothing (an off-mesh one
    // binds through warp).
    MeshBinding enable(AgentId id, Vec3 position);
    // Leaves the crowd: drops the path and velocity, keeps position, heading and the stopped flag.
    NavStatus disable(AgentId id);
    // True from add_agent or enable until disable (also while off the mesh).
    bool is_enabled(AgentId id) const;
    // True when enabled and bound to the mesh.
    bool is_on_navmesh(AgentId id) const;

    // Requests a path to the mesh point nearest `target`; solved at the next update.
    NavStatus set_destination(AgentId id, Vec3 target);
    // Drops the path and any pending request; the agent slows to a halt.
    NavStatus reset_path(AgentId id);
    // True from set_destination until the update that solves it.
    bool path_pending(AgentId id) const;
    // True while the agent has a solved path (also once arrived, until reset or disabled).
    bool has_path(AgentId id) const;
    // Whether the solved path reaches the destination; invalid with no path.
    PathStatus path_status(AgentId id) const;
    // The destination's mesh point of the solved path (the current position with no path).
    Vec3 destination(AgentId id) const;
    // Distance left along the path; 0 with no path; the previous value while a request is pending.
    float remaining_distance(AgentId id) const;

    // Halts the agent where it is but keeps its path; survives disable/enable.
    NavStatus set_stopped(AgentId id, bool stopped);
    // The stopped flag, kept while disabled.
    bool is_stopped(AgentId id) const;

    // The simulated velocity; zero when disabled or off the mesh.
    Vec3 velocity(AgentId id) const;
    // Replaces the velocity; steering continues from it at the next update.
    NavStatus set_velocity(AgentId id, Vec3 velocity);

    // Moves the agent to `position` (physics moved its body). A short move slides along the
    // mesh and keeps the path; a jump re-solves the path to the same destination at the next
    // update (path_pending until then). A position outside the bind limits takes the agent off the mesh (path dropped).
    // An enabled agent that is off the mesh binds again here.
    MeshBinding warp(AgentId id, Vec3 position);

    // Position on the mesh after the last update (the last known one when disabled).
    Vec3 position(AgentId id) const;
    // Heading as yaw in degrees [0, 360): 0 faces +Z, 90 faces +X.
    float heading_deg(AgentId id) const;
    // The heading as a rotation about +Y.
    Quat rotation(AgentId id) const;
    // Sets the heading (spawn facing); allowed while disabled.
    NavStatus set_heading(AgentId id, float yaw_deg);

    // The agent's steering settings (defaults for an unknown id).
    const AgentParams& params(AgentId id) const;
    // Replaces the steering settings; allowed while disabled. Negative or non-finite values
    // (and radius or height of 0) are refused with bad_params.
    NavStatus set_params(AgentId id, const AgentParams& params);

    // One navigation step: solves pending path requests, steers every agent on the mesh
    // by dt, then turns headings. dt <= 0 solves requests but moves and turns nothing.
    void update(float dt);

    // Agents that exist (enabled or not).
    std::size_t agent_count() const;
    // Agents currently on the mesh.
    int active_count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
