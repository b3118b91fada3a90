// Forces, torques and explosions: turned into velocity changes at call time and
// applied together at the next step.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <limits>

#include "engine/physics/world_impl.hpp"

namespace engine::physics {

// Mass matters only for Force and Impulse, which divide by it, so b.mass must not be zero there.
// With mass 2 and a fixed step of 0.02, a value of 10 gives 0.1 as Force, 0.2 as Acceleration, 5
// as Impulse and 10 as VelocityChange.
btVector3 PhysicsWorld::Impl::linear_change(const BodySlot& b, const btVector3& f,
                                            ForceMode mode) const {
    switch (mode) {
        case ForceMode::Force: return f * (fixed_step / b.mass);
        case ForceMode::Acceleration: return f * fixed_step;
        case ForceMode::Impulse: return f / b.mass;
        case ForceMode::VelocityChange: return f;
    }
    return {0, 0, 0};
}

btVector3 PhysicsWorld::Impl::angular_change(const BodySlot& b, const btVector3& t,
                                             ForceMode mode) const {
    // The inverse inertia is in world axes, so t must be too; add_relative_torque rotates its
    // torque before it calls this.
    const btMatrix3x3& inv_inertia = b.rb->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force: return inv_inertia * t * fixed_step;
        case ForceMode::Acceleration: return t * fixed_step;
        case ForceMode::Impulse: return inv_inertia * t;
        case ForceMode::VelocityChange: return t;
    }
    return {0, 0, 0};
}

// Frozen axes take no change: the factors act as infinite mass and inertia there.
void PhysicsWorld::Impl::queue_change(BodySlot& b, const btVector3& linear,
                                      const btVector3& angular) {
    b.pending_linear += linear * b.rb->getLinearFactor();
    b.pending_angular += angular * b.rb->getAngularFactor();
    // While the flag is set the body is already listed, so further changes only add to the sums
    // and the body is not queued twice.
    if (!b.pending) {
        b.pending = true;
        pending_bodies.push_back(b.index);
    }
}

void PhysicsWorld::add_force(BodyId id, Vec3 force, ForceMode mode) {
    if (BodySlot* b = impl_->dynamic_body(id))
        impl_->queue_change(*b, impl_->linear_change(*b, to_bt(force), mode), btVector3(0, 0, 0));
}

void PhysicsWorld::add_relative_force(BodyId id, Vec3 force, ForceMode mode) {
    if (BodySlot* b = impl_->dynamic_body(id)) {
        // Only the rotation is applied, so the force keeps its length and just turns from body
        // axes to world axes.
        const btVector3 world_force = quatRotate(impl_->body_world(*b).getRotation(), to_bt(force));
        impl_->queue_change(*b, impl_->linear_change(*b, world_force, mode), btVector3(0, 0, 0));
    }
}

void PhysicsWorld::add_force_at_position(BodyId id, Vec3 force, Vec3 position, ForceMode mode) {
    if (BodySlot* b = impl_->dynamic_body(id)) {
        const btVector3 f = to_bt(force);
        // Bullet keeps a rigid body's transform origin at its centre of mass, so this is the lever
        // about that point. An arm of (1, 0, 0) with a force of (0, 10, 0) gives a torque of (0,
        // 0, 10); a force through the centre gives none.
        const btVector3 arm = to_bt(position) - b->rb->getWorldTransform().getOrigin();
        impl_->queue_change(*b, impl_->linear_change(*b, f, mode),
                            impl_->angular_change(*b, arm.cross(f), mode));
    }
}

void PhysicsWorld::add_torque(BodyId id, Vec3 torque, ForceMode mode) {
    if (BodySlot* b = impl_->dynamic_body(id))
        impl_->queue_change(*b, btVector3(0, 0, 0), impl_->angular_change(*b, to_bt(torque), mode));
}

void PhysicsWorld::add_relative_torque(BodyId id, Vec3 torque, ForceMode mode) {
    if (BodySlot* b = impl_->dynamic_body(id)) {
        const btVector3 world_torque = quatRotate(impl_->body_world(*b).getRotation(), to_bt(torque));
        impl_->queue_change(*b, btVector3(0, 0, 0), impl_->angular_change(*b, world_torque, mode));
    }
}

void PhysicsWorld::add_explosion_force(BodyId id, float force, Vec3 centre, float radius,
                                       float upwards_modifier, ForceMode mode) {
    Impl& w = *impl_;
    BodySlot* b = w.dynamic_body(id);
    if (!b) return;
    const btVector3 e = to_bt(centre);
    const btTransform pose = w.body_world(*b);
    const btVector3 com = b->rb->getWorldTransform().getOrigin();

    // Closest point of the body's solid colliders; the centre of mass when the
    // explosion sits inside one of them (or the body has none).
    btVector3 p = com;
    float best = std::numeric_limits<float>::infinity();
    for (uint32_t index : b->colliders) {
        const ColliderSlot& c = w.colliders[index];
        // The cast to btConvexShape below is valid only for convex shapes, so the others have to
        // be skipped first.
        if (c.trigger || !c.enabled || !c.shape->isConvex()) continue;
        btGjkEpaSolver2::sResults result;
        const float d = btGjkEpaSolver2::SignedDistance(
            e, 0, static_cast<const btConvexShape*>(c.shape.get()), pose * c.pose, result);
        if (d <= 0) {
            p = com;
            best = 0;
            break;
        }
        if (d < best) {
            best = d;
            p = result.witnesses[0];
        }
    }
    const float distance = (p - e).length();
    if (radius > 0 && distance > radius) return;
    // Strength falls off linearly: force 100 with radius 10 at distance 4 gives 60, and 0 at the
    // edge. A radius of zero or less turns off both the cut-off and the falloff.
    const float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Lowering the centre tilts the push upwards but leaves the distance used for the falloff
    // alone. With p 3 units along x at the centre's height and a modifier of 4, the direction is
    // (0.6, 0.8, 0).
    const Vec3 direction =
        (to_engine(p) - (centre - Vec3{0, upwards_modifier, 0})).normalized();
    add_force_at_position(id, direction * strength, to_engine(p), mode);
}

}  // namespace engine::physics
