#pragma once
// Handles and small enums shared by every part of the physics API.
#include <cstdint>

namespace engine::physics {

// Generation-checked handle of a rigid body; a default-constructed one names nothing.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 marks the empty handle
    // True when the handle was ever issued (it may still be stale: ask the world).
    constexpr bool valid() const { return generation != 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

// Generation-checked handle of a collider (solid or trigger, on a body or static).
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 marks the empty handle
    // True when the handle was ever issued (it may still be stale: ask the world).
    constexpr bool valid() const { return generation != 0; }
    constexpr bool operator==(const ColliderId&) const = default;
};

// Number of collision layers; a layer mask has bit `1 << layer` per layer.
inline constexpr int kLayerCount = 32;
// Mask that selects every layer.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

// How an added force or torque turns into a velocity change at the next step
// (m = mass at call time, h = the fixed step, I = world inertia).
enum class ForceMode : uint8_t {
    Force,           // dv = F * h / m
    Acceleration,    // dv = a * h
    Impulse,         // dv = J / m
    VelocityChange,  // dv as given
};

// Collision detection of a moving body. Both continuous modes map to Bullet's
// swept-sphere motion clamping against other colliders.
enum class CollisionDetection : uint8_t { Discrete, Continuous, ContinuousSpeculative };

}  // namespace engine::physics
