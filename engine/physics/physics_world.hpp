#pragma once
// The physics world: rigid bodies, colliders and triggers behind plain handles.
// Game code and the object model see only this header and the small description
// headers it includes; Bullet stays inside engine/physics.
//
// One step() is one fixed step. Its contact and trigger reports are read with
// events() after step() returns; nothing of the caller runs inside the step.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/body_desc.hpp"
#include "engine/physics/collider_desc.hpp"
#include "engine/physics/contact_event.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine::physics {

// Nearest hit of a ray or line cast.
struct RayHit {
    Vec3 point;
    Vec3 normal;        // unit, facing the ray's origin
    float distance = 0; // from the origin along the ray
    ColliderId collider;
    BodyId body;        // empty for a static collider
    uint64_t user = 0;  // the collider's user value
};

// Axis-aligned world bounds.
struct Bounds {
    Vec3 min;
    Vec3 max;
    // Half the size along each axis.
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 centre() const { return (max + min) * 0.5f; }
};

class PhysicsWorld {
public:
    // `fixed_step` is the h used for forces added between steps, until a step()
    // with another length changes it.
    explicit PhysicsWorld(float fixed_step = 0.02f);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- simulation -------------------------------------------------------
    // Runs exactly one step of length h, then gathers this step's reports.
    void step(float h);
    // Reports of the last step: all trigger reports, then all collision reports,
    // each group ordered by collider pair (creation order), two sides per pair.
    const std::vector<ContactEvent>& events() const;
    // Number of steps run so far.
    uint64_t step_count() const;
    // World gravity, (0, -9.81, 0) at first.
    Vec3 gravity() const;
    void set_gravity(Vec3 g);

    // --- layers -----------------------------------------------------------
    // Whether colliders on layers a and b touch (symmetric; all true at first).
    // Changing it ends the affected pairs silently; they start again with an enter.
    void set_layer_collision(int a, int b, bool collide);
    // Whether the layer matrix lets a and b touch.
    bool layers_collide(int a, int b) const;

    // --- bodies -----------------------------------------------------------
    // A body without colliders; add them with add_collider(desc.body = id).
    BodyId create_body(const BodyDesc& desc);
    // Destroys the body and every collider on it, without exit reports.
    void destroy_body(BodyId body);
    // False for stale or empty handles; every call through one is a harmless no-op.
    bool is_alive(BodyId body) const;
    // The user value given at creation.
    uint64_t body_user(BodyId body) const;

    // Pose of the body's own frame (not of its centre of mass).
    Vec3 position(BodyId body) const;
    Quat rotation(BodyId body) const;
    // Centre of mass in world space (a lone collider's centre, else the body origin).
    Vec3 centre_of_mass(BodyId body) const;
    // Teleports: the new pose reaches physics before the next step, no push.
    void set_position(BodyId body, Vec3 position);
    void set_rotation(BodyId body, Quat rotation);
    // Both at once, for a pose written just before step(): the body is placed once and woken,
    // and the step itself refreshes its broadphase entry and those of the triggers riding on it.
    // Queries made between this call and the step may still see the old bounds.
    void teleport_before_step(BodyId body, Vec3 position, Quat rotation);
    // Kinematic: reach the pose during the next step, pushing dynamic bodies on the
    // way. Dynamic: teleport.
    void move_position(BodyId body, Vec3 position);
    void move_rotation(BodyId body, Quat rotation);

    // Linear velocity of the centre of mass; derived from the motion for kinematic bodies.
    Vec3 velocity(BodyId body) const;
    // Replaces the velocity at once (pending forces still add at the next step).
    // Ignored on kinematic bodies; frozen position axes stay zero.
    void set_velocity(BodyId body, Vec3 velocity);
    // World-space angular velocity in rad/s.
    Vec3 angular_velocity(BodyId body) const;
    // Same rules as set_velocity; frozen rotation axes stay zero.
    void set_angular_velocity(BodyId body, Vec3 angular_velocity);

    // Mass in kg (kept while kinematic, used again when dynamic).
    float mass(BodyId body) const;
    // Affects forces added from now on; pending ones keep the mass of their call.
    void set_mass(BodyId body, float mass);
    // Kinematic bodies move only by script and ignore forces and velocity writes.
    bool is_kinematic(BodyId body) const;
    // Back to dynamic starts from rest; pending forces are dropped either way.
    void set_kinematic(BodyId body, bool kinematic);
    // Whether world gravity acts on the body; switching it off removes nothing else.
    bool uses_gravity(BodyId body) const;
    void set_use_gravity(BodyId body, bool on);
    // Drag rule: per step v *= 1 / (1 + h * drag).
    void set_drag(BodyId body, float linear, float angular);
    // Angular speed cap in rad/s, enforced inside every step.
    void set_max_angular_speed(BodyId body, float max_speed);
    // Freezing a rotation axis zeroes that angular velocity and keeps the tilt.
    void set_constraints(BodyId body, AxisLock freeze_rotation, AxisLock freeze_position);
    // Discrete or swept (continuous) motion against other colliders.
    void set_collision_detection(BodyId body, CollisionDetection mode);
    // Stored for the renderer; the simulation does not use it.
    void set_interpolate(BodyId body, bool on);
    bool interpolates(BodyId body) const;
    // Never-sleeping bodies (runners, balls) are never deactivated.
    void set_never_sleep(BodyId body, bool on);
    // A sleeping body rests until touched, pushed or written to.
    bool is_sleeping(BodyId body) const;
    void wake_up(BodyId body);

    // --- forces (accumulated now, applied at the next step) -----------------
    // Force in world axes; no effect on kinematic bodies.
    void add_force(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    // Force given in the body's axes.
    void add_relative_force(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    // Linear change plus the torque (position - centre of mass) x force.
    void add_force_at_position(BodyId body, Vec3 force, Vec3 position,
                               ForceMode mode = ForceMode::Force);
    // Torque in world axes, through the world inertia (frozen axes: infinite).
    void add_torque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
    // Torque given in the body's axes.
    void add_relative_torque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
    // Explosion from `centre`: strength force * (1 - d / radius) at the body's
    // collider point closest to the centre, nothing beyond `radius`, pushed away
    // from centre - (0, upwards, 0). Kinematic bodies are unaffected.
    void add_explosion_force(BodyId body, float force, Vec3 centre, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);

    // --- colliders ----------------------------------------------------------
    // Returns the empty id for bad input (a triangle mesh on a body, a dead body).
    ColliderId add_collider(const ColliderDesc& desc);
    // Removes the collider without exit reports.
    void remove_collider(ColliderId collider);
    // False for stale or empty handles; every call through one is a harmless no-op.
    bool is_alive(ColliderId collider) const;
    // Disabling sends no exit; enabling over something reports a fresh enter.
    void set_collider_enabled(ColliderId collider, bool enabled);
    // Whether the collider currently takes part in the simulation and in queries.
    bool collider_enabled(ColliderId collider) const;
    // Takes effect at once; the collider's current pairs end silently.
    void set_collider_layer(ColliderId collider, int layer);
    int collider_layer(ColliderId collider) const;
    // Friction and bounciness for contacts from the next step on.
    void set_collider_material(ColliderId collider, Material material);
    // The owner's world scale, multiplied into the shape's sizes.
    void set_collider_scale(ColliderId collider, Vec3 scale);
    // Static collider: its world pose (moving static objects). Body collider: its
    // offset from the body.
    void set_collider_pose(ColliderId collider, Vec3 position, Quat rotation);
    // The body a collider rides on; empty for a static collider.
    BodyId collider_body(ColliderId collider) const;
    // The user value given at creation (maps a report back to its component).
    uint64_t collider_user(ColliderId collider) const;
    bool is_trigger(ColliderId collider) const;
    // World bounds of an enabled collider (empty bounds at the origin otherwise).
    Bounds collider_bounds(ColliderId collider) const;

    // --- queries --------------------------------------------------------------
    // Nearest hit among colliders whose layer bit is in `layer_mask`, triggers
    // included; a collider containing the origin is not hit.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                  uint32_t layer_mask = kAllLayers) const;
    // Ray from start toward end of length |end - start|.
    std::optional<RayHit> linecast(Vec3 start, Vec3 end, uint32_t layer_mask = kAllLayers) const;
    // Colliders overlapping the sphere, in creation order, written into `out`.
    void overlap_sphere(Vec3 centre, float radius, uint32_t layer_mask,
                        std::vector<ColliderId>& out, bool include_triggers = true) const;
    // Colliders overlapping the box, in creation order, written into `out`.
    void overlap_box(Vec3 centre, Vec3 half_extents, Quat rotation, uint32_t layer_mask,
                     std::vector<ColliderId>& out, bool include_triggers = true) const;

    // Private state, defined inside engine/physics only.
    struct Impl;

private:
    friend class RawBulletReplica;  // the benchmarks' copy of a live scene on plain Bullet
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
