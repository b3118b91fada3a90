#pragma once
// The rigid body component: mass, drag, gravity, constraints and forces of one
// game object. Colliders on the object and its children ride on it.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine {

class PhysicsService;

// How an added force turns into a velocity change at the next step (m = mass, h = fixed step).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags; loadable from JSON as a list of names: ["FreezeRotationX", "FreezeRotationZ"],
// ["FreezeRotation"], ["FreezeAll"] or [].
enum RigidbodyConstraints : unsigned {
    ConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation
};

// Discrete or swept motion; both continuous kinds use the same swept test.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Reads a list of constraint names; an unknown name is a load error naming it.
template <>
struct FieldCodec<RigidbodyConstraints> {
    static void load(const json& j, RigidbodyConstraints& v, LoadContext&);
};
// Reads "Discrete", "Continuous", "ContinuousDynamic" or "ContinuousSpeculative".
template <>
struct FieldCodec<CollisionDetectionMode> {
    static void load(const json& j, CollisionDetectionMode& v, LoadContext&);
};

class Rigidbody : public Component {
public:
    // Scene fields: mass (1), drag (0), angularDrag (0.05), useGravity (true), isKinematic (false),
    // constraints (list of names), collisionDetectionMode ("Discrete"), interpolate (false),
    // maxAngularVelocity (7), neverSleep (true).
    template <class R>
    static void reflect(R& r) {
        r.field("mass", &Rigidbody::mass_)
            .field("drag", &Rigidbody::drag_)
            .field("angularDrag", &Rigidbody::angular_drag_)
            .field("useGravity", &Rigidbody::use_gravity_)
            .field("isKinematic", &Rigidbody::kinematic_)
            .field("constraints", &Rigidbody::constraints_)
            .field("collisionDetectionMode", &Rigidbody::detection_)
            .field("interpolate", &Rigidbody::interpolate_)
            .field("maxAngularVelocity", &Rigidbody::max_angular_velocity_)
            .field("neverSleep", &Rigidbody::never_sleep_);
    }

    // Linear velocity of the centre of mass (zero before the body joins physics).
    Vec3 velocity() const;
    // Replaces the velocity at once; ignored on kinematic bodies.
    void set_velocity(Vec3 v);
    // World-space angular velocity in rad/s.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    // Mass in kg; a change affects only forces added afterwards.
    float mass() const;
    void set_mass(float m);
    // Kinematic bodies move by script only and push dynamic ones.
    bool is_kinematic() const;
    void set_kinematic(bool on);
    // Whether world gravity acts on the body.
    bool use_gravity() const;
    void set_use_gravity(bool on);
    // RigidbodyConstraints bits.
    unsigned constraints() const;
    void set_constraints(unsigned c);
    // Linear drag: per step v *= 1 / (1 + h * drag).
    float drag() const;
    void set_drag(float d);
    // Angular drag, same rule.
    float angular_drag() const;
    void set_angular_drag(float d);
    // Angular speed cap in rad/s.
    float max_angular_velocity() const;
    void set_max_angular_velocity(float w);
    void set_collision_detection(CollisionDetectionMode m);
    // Stored for the renderer; the simulation ignores it.
    void set_interpolate(bool on);
    bool interpolate() const { return interpolate_; }
    // The body's pose (same as the transform after each step).
    Vec3 position() const;
    Quat rotation() const;
    // Centre of mass in world space.
    Vec3 world_center_of_mass() const;
    // Forces accumulate now and apply at the next step.
    void add_force(Vec3 f, ForceMode mode = ForceMode::Force);
    void add_relative_force(Vec3 f, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 t, ForceMode mode = ForceMode::Force);
    void add_relative_torque(Vec3 t, ForceMode mode = ForceMode::Force);
    void add_force_at_position(Vec3 f, Vec3 world_point, ForceMode mode = ForceMode::Force);
    void add_explosion_force(float force, Vec3 centre, float radius, float upwards = 0,
                             ForceMode mode = ForceMode::Force);
    // Kinematic: reach the pose during the next step (pushing). Dynamic: teleport.
    void move_position(Vec3 p);
    void move_rotation(Quat q);
    void wake_up();
    bool is_sleeping() const;

    // The body's handle while it takes part in physics (empty otherwise).
    physics::BodyId body_id() const { return body_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsService;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool kinematic_ = false;
    RigidbodyConstraints constraints_ = ConstraintsNone;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    bool interpolate_ = false;
    float max_angular_velocity_ = 7.0f;
    bool never_sleep_ = true;

    // Written before the body joins physics (awake, instantiate): applied when it joins.
    Vec3 pending_velocity_{};
    Vec3 pending_angular_velocity_{};

    PhysicsService* service_ = nullptr;  // set while the body takes part in physics
    physics::BodyId body_;
    int slot_ = -1;                      // the service's body record
};

}  // namespace engine
