#pragma once
// Contact and trigger reports produced by one physics step.
#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine::physics {

// A trigger overlap or a solid contact.
enum class ContactKind : uint8_t { Trigger, Collision };
// Enter in the step a pair starts touching, Stay once per later step, Exit in
// the step after which it no longer touches.
enum class ContactPhase : uint8_t { Enter, Stay, Exit };

// One point of contact as seen from the receiving side.
struct ContactPoint {
    Vec3 point;         // midway between the two surfaces
    Vec3 normal;        // unit, pointing from the other collider toward the receiver
    float separation;   // negative while penetrating
};

// Most contact points copied into one report (a Bullet manifold holds four).
inline constexpr int kMaxReportedPoints = 4;

// A report addressed to one side (`self`) of a touching collider pair. Each pair
// yields two reports per step, one per side, next to each other.
struct ContactEvent {
    ContactKind kind = ContactKind::Collision;
    ContactPhase phase = ContactPhase::Enter;
    ColliderId self;
    ColliderId other;
    BodyId self_body;    // empty for a static collider
    BodyId other_body;   // empty for a static collider
    uint64_t self_user = 0;   // user values of the two colliders
    uint64_t other_user = 0;
    // Linear velocity of the other body minus that of self's body, both taken at
    // the start of the step (static side: zero). Zero for triggers.
    Vec3 relative_velocity;
    uint8_t point_count = 0;  // collisions Enter/Stay only; triggers carry none
    std::array<ContactPoint, kMaxReportedPoints> points{};
};

}  // namespace engine::physics
