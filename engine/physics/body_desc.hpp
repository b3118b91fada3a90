#pragma once
// Everything a rigid body is created with; defaults are the engine's body defaults.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine::physics {

// World axes locked against motion (rotation about, or translation along).
struct AxisLock {
    bool x = false, y = false, z = false;
    constexpr bool operator==(const AxisLock&) const = default;
    // Locks every axis.
    static constexpr AxisLock all() { return {true, true, true}; }
};

// Creation parameters of a rigid body. Colliders are added afterwards with the
// body's id; a body with no solid collider moves but touches nothing.
struct BodyDesc {
    Vec3 position;
    Quat rotation;
    float mass = 1.0f;
    bool kinematic = false;   // moved by script only, pushes dynamic bodies
    bool use_gravity = true;
    float linear_drag = 0.0f;     // per step v *= 1 / (1 + h * drag)
    float angular_drag = 0.05f;   // same rule for the angular velocity
    float max_angular_speed = 7.0f;  // rad/s, enforced every step
    AxisLock freeze_rotation;     // keeps the current tilt about these world axes
    AxisLock freeze_position;
    CollisionDetection detection = CollisionDetection::Discrete;
    bool interpolate = false;     // stored for the renderer; physics ignores it
    bool never_sleep = false;     // runners and balls: never deactivated
    uint64_t user = 0;            // free value for the owner (maps back to its component)
};

}  // namespace engine::physics
