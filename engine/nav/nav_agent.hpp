#pragma once
// The navigation-agent component: one crowd agent on the scene's navmesh. The
// navigation service steps every enabled agent once per frame and writes its
// position and heading to the transform; physics or script moves of the transform
// are taken as warps at the next navigation update.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"
#include "engine/nav/nav_crowd.hpp"

namespace engine {

class NavigationService;
class Rigidbody;

class NavMeshAgent : public Component {
public:
    // Scene fields: speed (3.5), acceleration (8), angularSpeed (120), stoppingDistance (0),
    // autoBraking (true), radius (0.5), height (2), obstacleAvoidance (true), baseOffset (0).
    template <class R>
    static void reflect(R& r) {
        r.field("speed", &NavMeshAgent::speed_)
            .field("acceleration", &NavMeshAgent::acceleration_)
            .field("angularSpeed", &NavMeshAgent::angular_speed_)
            .field("stoppingDistance", &NavMeshAgent::stopping_distance_)
            .field("autoBraking", &NavMeshAgent::auto_braking_)
            .field("radius", &NavMeshAgent::radius_)
            .field("height", &NavMeshAgent::height_)
            .field("obstacleAvoidance", &NavMeshAgent::obstacle_avoidance_)
            .field("baseOffset", &NavMeshAgent::base_offset_);
    }

    ~NavMeshAgent() override;

    // Requests a path to the mesh point nearest `target` (solved at the next navigation
    // update); false plus one log line when disabled or off the mesh.
    bool set_destination(Vec3 target);
    // Drops the path; the agent slows to a halt.
    void reset_path();
    // Halts the agent but keeps its path; kept across disable/enable.
    bool is_stopped() const;
    void set_stopped(bool on);
    // The simulated velocity (zero when disabled or off the mesh).
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    // Top speed in units/s.
    float speed() const;
    void set_speed(float s);
    // Acceleration in units/s^2.
    float acceleration() const;
    void set_acceleration(float a);
    // Turn rate of the heading in degrees/s.
    float angular_speed() const;
    void set_angular_speed(float deg);
    // Slow down on arrival; off = full speed up to the destination.
    bool auto_braking() const;
    void set_auto_braking(bool on);
    // Halts this far (along the path) from the destination.
    float stopping_distance() const;
    void set_stopping_distance(float d);
    // Avoidance radius and clearance height.
    float radius() const { return radius_; }
    float height() const { return height_; }
    // Transform height above the mesh surface.
    float base_offset() const { return base_offset_; }
    void set_base_offset(float y) { base_offset_ = y; }
    // True from set_destination until the next navigation update.
    bool path_pending() const;
    // True while the agent has a solved path (also once arrived, until reset).
    bool has_path() const;
    // Distance left along the path; 0 with no path, the previous value while pending.
    float remaining_distance() const;
    // True when enabled and bound to the navmesh.
    bool is_on_navmesh() const;
    // The destination's mesh point (the current position with no path).
    Vec3 destination() const;
    // Moves the agent to `p` (snapped onto the mesh) and pulls the transform there;
    // false plus a log line when disabled or `p` is off the mesh.
    bool warp(Vec3 p);
    // enable/disable through Component::set_enabled (disable leaves the crowd).

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class NavigationService;

    // The steering settings from the fields.
    nav::AgentParams params() const;
    // The crowd when this agent is in one (bound or off the mesh), else null.
    nav::Crowd* crowd() const;
    // True when a call may act: enabled, in a crowd and on the mesh; else logs one line naming `call`.
    bool usable(const char* call) const;
    // Hands changed fields to the crowd.
    void push_params();
    // Writes a mesh position (plus base offset) and heading to the transform and remembers the write.
    void write_transform(Vec3 mesh_position, Quat heading);
    // True when something other than this agent moved the transform since its last write.
    bool moved_externally() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angular_speed_ = 120.0f;
    float stopping_distance_ = 0.0f;
    bool auto_braking_ = true;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool obstacle_avoidance_ = true;
    float base_offset_ = 0.0f;
    bool stopped_ = false;  // kept here while out of the crowd, so it survives disable/enable

    NavigationService* service_ = nullptr;  // set while enabled
    Ref<Rigidbody> body_;                   // the object's body, looked up on enable
    nav::AgentId id_{};                     // the agent in the service's crowd (empty before the bake)
    std::uint64_t written_version_ = 0;     // transform version right after our last write
    Vec3 written_position_{};               // what we last wrote
    bool has_queued_target_ = false;        // a destination asked for before the scene's bake
    Vec3 queued_target_{};
    int slot_ = -1;                         // index in the service's agent list
};

}  // namespace engine
