/*
 * Forwards a body's settings, forces and moves to the physics world, and turns scene values for
 * constraints and detection modes into enums. While service_ is null, setters only change the
 * component's fields, velocities wait in the pending pair and moves go straight to the transform.
 * Once it is set, the same calls also reach the simulated body through body_. Settings such as
 * mass are read from the fields in both states, but velocity and pose come from the physics world
 * as soon as there is a body. on_enable offers the component to the world's PhysicsService and
 * on_disable takes it out again.
 */
#include "engine/physics/components/rigidbody.hpp"

#include <string_view>

#include "engine/core/world.hpp"
#include "engine/physics/physics_service.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {

struct ConstraintName {
    std::string_view name;
    unsigned bits;
};
// Combined names sit beside the single axes. Bits are ORed together on load, so listing
// FreezePosition and FreezePositionX gives the same as FreezePosition alone.
constexpr ConstraintName kConstraintNames[] = {
    {"None", ConstraintsNone},           {"FreezePositionX", FreezePositionX}, {"FreezePositionY", FreezePositionY},
    {"FreezePositionZ", FreezePositionZ}, {"FreezeRotationX", FreezeRotationX}, {"FreezeRotationY", FreezeRotationY},
    {"FreezeRotationZ", FreezeRotationZ}, {"FreezePosition", FreezePosition},   {"FreezeRotation", FreezeRotation},
    {"FreezeAll", FreezeAll},
};

constexpr std::pair<std::string_view, CollisionDetectionMode> kDetectionNames[] = {
    {"Discrete", CollisionDetectionMode::Discrete},
    {"Continuous", CollisionDetectionMode::Continuous},
    {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
    {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative},
};

// Converts by number, so both enums must keep their modes in the same order: Impulse is 2 here and
// has to be 2 there.
physics::ForceMode to_physics(ForceMode m) { return static_cast<physics::ForceMode>(static_cast<int>(m)); }

// Continuous and ContinuousDynamic both take the default branch and become the one Continuous
// mode.
physics::CollisionDetection to_physics(CollisionDetectionMode m) {
    switch (m) {
        case CollisionDetectionMode::Discrete: return physics::CollisionDetection::Discrete;
        case CollisionDetectionMode::ContinuousSpeculative: return physics::CollisionDetection::ContinuousSpeculative;
        default: return physics::CollisionDetection::Continuous;
    }
}

physics::AxisLock rotation_lock(unsigned c) {
    return {bool(c & FreezeRotationX), bool(c & FreezeRotationY), bool(c & FreezeRotationZ)};
}
physics::AxisLock position_lock(unsigned c) {
    return {bool(c & FreezePositionX), bool(c & FreezePositionY), bool(c & FreezePositionZ)};
}

}  // namespace

void FieldCodec<RigidbodyConstraints>::load(const json& j, RigidbodyConstraints& v, LoadContext&) {
    if (j.is_number_unsigned()) {  // raw bits, as some tools write them
        // The mask drops bits that stand for no axis: 113 becomes 112, which is FreezeRotation (16
        // + 32 + 64).
        v = RigidbodyConstraints(j.get<unsigned>() & FreezeAll);
        return;
    }
    if (!j.is_array()) throw LoadError("expected a list of constraint names, e.g. [\"FreezeRotationX\"]");
    unsigned bits = 0;
    for (const json& item : j) {
        if (!item.is_string()) throw LoadError("constraint names are texts, got " + item.dump());
        std::string name = item.get<std::string>();
        bool found = false;
        for (const auto& n : kConstraintNames)
            if (n.name == name) {
                bits |= n.bits;
                found = true;
            }
        if (!found)
            throw LoadError("unknown constraint '" + name +
                            "' (FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, FreezeRotation, "
                            "FreezeAll or None)");
    }
    // Assigned only once each name has been recognised, so a load error leaves v as it was. An
    // empty list gives 0; FreezeRotationX with FreezeRotationZ gives 16 | 64 = 80.
    v = RigidbodyConstraints(bits);
}

void FieldCodec<CollisionDetectionMode>::load(const json& j, CollisionDetectionMode& v, LoadContext&) {
    if (!j.is_string()) throw LoadError("expected a detection mode name");
    std::string name = j.get<std::string>();
    for (const auto& [n, mode] : kDetectionNames)
        if (n == name) {
            v = mode;
            return;
        }
    throw LoadError("unknown collision detection mode '" + name +
                    "' (Discrete, Continuous, ContinuousDynamic or ContinuousSpeculative)");
}

// While service_ is set the body exists and the physics world is the truth;
// before that the fields hold what the body will be created with.
#define PW (service_->physics_world())

Vec3 Rigidbody::velocity() const { return service_ ? PW.velocity(body_) : pending_velocity_; }
// Without a body the value is kept for when it joins, except on a kinematic component, where it is
// dropped.
void Rigidbody::set_velocity(Vec3 v) {
    if (service_) PW.set_velocity(body_, v);
    else if (!kinematic_) pending_velocity_ = v;
}
Vec3 Rigidbody::angular_velocity() const { return service_ ? PW.angular_velocity(body_) : pending_angular_velocity_; }
void Rigidbody::set_angular_velocity(Vec3 w) {
    if (service_) PW.set_angular_velocity(body_, w);
    else if (!kinematic_) pending_angular_velocity_ = w;
}

float Rigidbody::mass() const { return mass_; }
void Rigidbody::set_mass(float m) {
    // Written as a negation so that NaN is turned away along with zero and negative values; the
    // old mass then stays.
    if (!(m > 0)) return;
    mass_ = m;
    if (service_) PW.set_mass(body_, m);
}
bool Rigidbody::is_kinematic() const { return kinematic_; }
void Rigidbody::set_kinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (service_) PW.set_kinematic(body_, on);
    // A velocity set before the body joins does not survive a switch of mode: set_velocity
    // followed by set_kinematic(true) starts at rest. Setting the mode it already has returns
    // above and keeps the pending values.
    pending_velocity_ = pending_angular_velocity_ = {};
}
bool Rigidbody::use_gravity() const { return use_gravity_; }
void Rigidbody::set_use_gravity(bool on) {
    use_gravity_ = on;
    if (service_) PW.set_use_gravity(body_, on);
}
unsigned Rigidbody::constraints() const { return constraints_; }
void Rigidbody::set_constraints(unsigned c) {
    // Bits outside FreezeAll are discarded before storing. The new mask replaces the old one, so
    // both locks are rebuilt from it and an axis missing from c is passed on as unlocked.
    constraints_ = RigidbodyConstraints(c & FreezeAll);
    if (service_) PW.set_constraints(body_, rotation_lock(constraints_), position_lock(constraints_));
}
float Rigidbody::drag() const { return drag_; }
void Rigidbody::set_drag(float d) {
    drag_ = d;
    // The physics call takes both drags together, so the unchanged angular value is sent along;
    // set_angular_drag does the same the other way round.
    if (service_) PW.set_drag(body_, drag_, angular_drag_);
}
float Rigidbody::angular_drag() const { return angular_drag_; }
void Rigidbody::set_angular_drag(float d) {
    angular_drag_ = d;
    if (service_) PW.set_drag(body_, drag_, angular_drag_);
}
float Rigidbody::max_angular_velocity() const { return max_angular_velocity_; }
void Rigidbody::set_max_angular_velocity(float w) {
    max_angular_velocity_ = w;
    if (service_) PW.set_max_angular_speed(body_, w);
}
void Rigidbody::set_collision_detection(CollisionDetectionMode m) {
    detection_ = m;
    if (service_) PW.set_collision_detection(body_, to_physics(m));
}
void Rigidbody::set_interpolate(bool on) {
    interpolate_ = on;
    if (service_) PW.set_interpolate(body_, on);
}

Vec3 Rigidbody::position() const { return service_ ? PW.position(body_) : transform().position(); }
Quat Rigidbody::rotation() const { return service_ ? PW.rotation(body_) : transform().rotation(); }
// Without a body there is no computed centre of mass, so the object's own position stands in for
// it.
Vec3 Rigidbody::world_center_of_mass() const { return service_ ? PW.centre_of_mass(body_) : transform().position(); }

// Unlike a velocity, a force added before the body joins is not stored: this call and the other
// force and torque calls then do nothing.
void Rigidbody::add_force(Vec3 f, ForceMode mode) {
    if (service_) PW.add_force(body_, f, to_physics(mode));
}
void Rigidbody::add_relative_force(Vec3 f, ForceMode mode) {
    if (service_) PW.add_relative_force(body_, f, to_physics(mode));
}
void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
    if (service_) PW.add_torque(body_, t, to_physics(mode));
}
void Rigidbody::add_relative_torque(Vec3 t, ForceMode mode) {
    if (service_) PW.add_relative_torque(body_, t, to_physics(mode));
}
void Rigidbody::add_force_at_position(Vec3 f, Vec3 world_point, ForceMode mode) {
    if (service_) PW.add_force_at_position(body_, f, world_point, to_physics(mode));
}
void Rigidbody::add_explosion_force(float force, Vec3 centre, float radius, float upwards, ForceMode mode) {
    if (service_) PW.add_explosion_force(body_, force, centre, radius, upwards, to_physics(mode));
}

// With no body there is no step to carry out the move, so the transform changes at once.
void Rigidbody::move_position(Vec3 p) {
    if (service_) PW.move_position(body_, p);
    else transform().set_position(p);
}
void Rigidbody::move_rotation(Quat q) {
    if (service_) PW.move_rotation(body_, q);
    else transform().set_rotation(q);
}
void Rigidbody::wake_up() {
    if (service_) PW.wake_up(body_);
}
// A component without a body reports that it is not sleeping.
bool Rigidbody::is_sleeping() const { return service_ && PW.is_sleeping(body_); }

#undef PW

void Rigidbody::on_enable() {
    // In a world without a PhysicsService nothing is registered, and the component goes on working
    // from its fields and transform.
    if (auto* s = world().service<PhysicsService>()) s->add_body(*this);
}
void Rigidbody::on_disable() {
    // Tests service_ instead of asking the world, so a component that never joined has nothing to
    // remove.
    if (service_) service_->remove_body(*this);
}

}  // namespace engine
