// Rigid bodies: creation, pose, velocity and the per-body settings.
#include <algorithm>
#include <cmath>

#include "engine/physics/shape_builder.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics {

namespace {

// Bullet takes a mass of 0 to mean immovable, so a dynamic body's mass is kept above it.
constexpr float kMinMass = 1e-7f;

// Bullet damps by v *= (1 - d)^h; the engine's drag is v *= 1 / (1 + h * drag)
// per step. Solve for d at the step length in use.
float bullet_damping(float drag, float h) {
    // The negated test also turns a NaN drag into no damping.
    if (!(drag > 0)) return 0.0f;
    // Setting (1 - d)^h equal to 1 / (1 + h * drag) gives 1 - d = (1 + h * drag)^(-1/h). With h
    // 0.02 and drag 1 that is 1.02^-50 = 0.372, so d is 0.628, and 0.372^0.02 gives back 1 / 1.02
    // per step.
    return std::clamp(1.0f - std::pow(1.0f + h * drag, -1.0f / h), 0.0f, 1.0f);
}

btVector3 unlocked(const AxisLock& lock) { return free_axes(lock.x, lock.y, lock.z); }

}  // namespace

// --- Impl helpers ------------------------------------------------------------------

btTransform PhysicsWorld::Impl::body_world(const BodySlot& b) const {
    // Bullet's transform sits at the centre of mass, which is pose * com_local, so the inverse
    // recovers the engine's pose. With com_local 1 up and no rotation, a Bullet origin at y 5
    // means a pose at y 4.
    const btTransform& t = b.rb->getWorldTransform();
    return b.com_is_identity ? t : t * b.com_local.inverse();
}

// The reverse of body_world: takes the engine's pose and stores the centre of mass transform. With
// `teleport` false the interpolation transform stays behind, and that gap is what gives a
// kinematic body its velocity.
void PhysicsWorld::Impl::place_body(BodySlot& b, const btTransform& pose, bool teleport, bool refresh_bounds) {
    const btTransform t = b.com_is_identity ? pose : pose * b.com_local;
    b.rb->setWorldTransform(t);
    // Without this a kinematic body derives a push velocity from the jump.
    if (teleport) b.rb->setInterpolationWorldTransform(t);
    // The world-space inertia depends on the rotation just set.
    b.rb->updateInertiaTensor();
    // Forced, because Bullet otherwise ignores the call for kinematic bodies. It has to come
    // before the isActive test below, which relies on the body having been woken.
    b.rb->activate(true);
    // An awake body's bounds are refreshed at the start of the step and its triggers' after it:
    // refreshing them here too would search the broadphase twice more for the same pairs.
    if (!refresh_bounds && b.rb->isActive()) return;
    if (b.rb->isInWorld()) world->updateSingleAabb(b.rb.get());
    sync_body_triggers(b);
}

// Chooses the Bullet shape again from the enabled solid colliders. The pose is read first, while
// com_local still matches the old shape, and the body is out of the world during the swap so that
// Bullet keeps no contacts or bounds for the old one.
void PhysicsWorld::Impl::rebuild_body_shape(BodySlot& b) {
    const btTransform pose = body_world(b);
    const btVector3 v = b.rb->getLinearVelocity();
    const btVector3 w = b.rb->getAngularVelocity();
    if (b.rb->isInWorld()) world->removeRigidBody(b.rb.get());

    std::vector<ColliderSlot*> solid;
    for (uint32_t index : b.colliders) {
        ColliderSlot& c = colliders[index];
        // A trigger riding on the body keeps its own object; only solid colliders live in the body's shape.
        if (c.trigger) continue;
        c.in_world = c.enabled;
        if (c.in_world) solid.push_back(&c);
    }
    // The old compound stays alive until Bullet no longer points at it.
    std::unique_ptr<btCompoundShape> old_compound = std::move(b.compound);
    // Cleared here and set again only in the compound case, so a body that drops back to one
    // collider loses the flag.
    int flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    Material material;
    if (solid.empty()) {
        // Bullet still needs a shape to point at when there are no solid colliders.
        b.rb->setCollisionShape(&empty_shape);
        b.com_local.setIdentity();
    } else if (solid.size() == 1) {
        // A lone collider is used without a compound around it. Its offset moves into com_local,
        // which puts the centre of mass at the collider's own origin.
        b.rb->setCollisionShape(solid[0]->shape.get());
        b.com_local = solid[0]->pose;
        material = solid[0]->material;
    } else {
        // The false turns off the compound's internal bounds tree, so its children are tested one
        // after another.
        b.compound = std::make_unique<btCompoundShape>(false, int(solid.size()));
        for (ColliderSlot* c : solid) b.compound->addChildShape(c->pose, c->shape.get());
        b.rb->setCollisionShape(b.compound.get());
        // Children keep their own poses inside the compound, so the centre of mass stays at the
        // body's origin.
        b.com_local.setIdentity();
        material = solid[0]->material;
        // Children may differ in material: resolved per point (bullet_filters.cpp).
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    b.rb->setCollisionFlags(flags);
    b.rb->setFriction(material.friction);
    b.rb->setRestitution(material.bounciness);
    b.com_is_identity = b.com_local == btTransform::getIdentity();

    // Mass and sweep radius are derived from the shape, so they follow the swap. place_body then
    // applies the saved pose through the new com_local, which keeps the colliders where they were
    // even though the centre of mass may have moved.
    apply_mass(b);
    apply_ccd(b);
    place_body(b, pose, true);
    b.rb->setLinearVelocity(v);
    b.rb->setAngularVelocity(w);
    add_body_to_world(b);
}

void PhysicsWorld::Impl::apply_mass(BodySlot& b) {
    btRigidBody& rb = *b.rb;
    if (b.kinematic) {
        // Zero mass gives zero inverse mass, so contacts can't push a kinematic body. b.mass keeps
        // the real value for a later switch back to dynamic.
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // With no solid collider there is no shape to take inertia from. A ball's 2/5 * m * r^2 at
        // r 0.5 is 0.1 * m, so 2 kg gives 0.2 on each axis.
        if (rb.getCollisionShape() == &empty_shape)
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a 0.5 m ball
        else
            rb.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        rb.setMassProps(b.mass, inertia);
    }
    // setMassProps marks massless bodies static; "static" means "no body" here.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    // Bullet stores gravity as a force scaled by mass, so it must be set again after the mass
    // changes.
    apply_gravity(b);
}

void PhysicsWorld::Impl::apply_gravity(BodySlot& b) {
    const bool on = b.use_gravity && !b.kinematic;
    // Without this flag Bullet would give the body the world's gravity again when it is added to
    // the world, undoing the zero set below.
    b.rb->setFlags(on ? b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                      : b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(on ? gravity : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::apply_damping(BodySlot& b) {
    // The coefficients hold for one step length only, so they must be computed again if
    // damping_step changes.
    b.rb->setDamping(bullet_damping(b.linear_drag, damping_step),
                     bullet_damping(b.angular_drag, damping_step));
}

void PhysicsWorld::Impl::apply_factors(BodySlot& b) {
    const btVector3 linear = unlocked(b.freeze_position);
    const btVector3 angular = unlocked(b.freeze_rotation);
    b.rb->setLinearFactor(linear);
    b.rb->setAngularFactor(angular);
    // Bullet's factors scale what is added to a velocity, not what is already there. Without this,
    // a body would keep drifting along an axis that was just locked.
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() * linear);
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * angular);
}

void PhysicsWorld::Impl::apply_ccd(BodySlot& b) {
    const btCollisionShape* shape = b.rb->getCollisionShape();
    if (b.detection == CollisionDetection::Discrete || shape == &empty_shape) {
        // A threshold of 0 switches Bullet's swept test off.
        b.rb->setCcdMotionThreshold(0);
        b.rb->setCcdSweptSphereRadius(0);
        return;
    }
    const float r = inner_radius(*shape);
    // The sweep starts once a step's motion exceeds this radius. With r 0.25 and a 0.02 s step,
    // that is above 12.5 m/s.
    b.rb->setCcdMotionThreshold(r);
    b.rb->setCcdSweptSphereRadius(r);
}

void PhysicsWorld::Impl::apply_sleeping(BodySlot& b) {
    if (b.kinematic || b.never_sleep) {
        b.rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because the plain setter can't leave DISABLE_DEACTIVATION, and a body that was
        // once never_sleep would stay awake for good.
        b.rb->forceActivationState(ACTIVE_TAG);
        // Restarts the idle time, so the body has to be still for the full period before it
        // sleeps.
        b.rb->setDeactivationTime(0);
    }
}

void PhysicsWorld::Impl::add_body_to_world(BodySlot& b) {
    // Bullet filters per body, so the groups and masks of the enabled solid colliders are merged:
    // groups 2 and 8 become 10. With no such collider both stay 0 and the body pairs with nothing.
    uint32_t group = 0, mask = 0;
    for (uint32_t index : b.colliders) {
        const ColliderSlot& c = colliders[index];
        if (c.trigger || !c.enabled) continue;
        group |= group_of(c);
        mask |= mask_of(c);
    }
    // Bullet takes the group and mask when a body is added, so changing them means removing it
    // first.
    if (b.rb->isInWorld()) world->removeRigidBody(b.rb.get());
    world->addRigidBody(b.rb.get(), int(group), int(mask));
}

void PhysicsWorld::Impl::sync_body_triggers(BodySlot& b) {
    const btTransform pose = body_world(b);
    for (uint32_t index : b.colliders) {
        ColliderSlot& c = colliders[index];
        if (!c.trigger || !c.in_world) continue;
        // A trigger has a collision object of its own that Bullet doesn't move with the body, so
        // it is placed from the body's pose, not from the centre of mass.
        c.object->setWorldTransform(pose * c.pose);
        world->updateSingleAabb(c.object.get());
    }
}

void PhysicsWorld::Impl::free_body(BodySlot& b) {
    // Out of Bullet first, so no shape it points at dies while it is registered.
    if (b.rb->isInWorld()) world->removeRigidBody(b.rb.get());
    b.alive = false;  // its colliders go without rebuilding the body each time
    // Works from a copy, because the body's own list is emptied before the colliders are freed.
    const std::vector<uint32_t> attached = b.colliders;
    b.colliders.clear();
    for (uint32_t index : attached) {
        // The serial is read before free_collider releases the slot.
        tracker.forget_collider(colliders[index].serial);
        free_collider(colliders[index]);
    }
    // The rigid body goes before the compound it may point at.
    b.rb.reset();
    b.compound.reset();
    b.pending = false;
    b.pending_linear.setZero();
    b.pending_angular.setZero();
    // The new generation tells the slot's next body from the one just freed. On overflow it skips
    // 0, so a slot in use keeps a non-zero generation, as new slots start at 1.
    if (++b.generation == 0) b.generation = 1;
    free_bodies.push_back(b.index);
}

// --- public API --------------------------------------------------------------------

BodyId PhysicsWorld::create_body(const BodyDesc& d) {
    Impl& w = *impl_;
    uint32_t index;
    if (!w.free_bodies.empty()) {
        // The most recently freed slot is reused first, and it keeps the generation free_body gave
        // it.
        index = w.free_bodies.back();
        w.free_bodies.pop_back();
    } else {
        index = uint32_t(w.bodies.size());
        w.bodies.emplace_back().generation = 1;
    }
    BodySlot& b = w.bodies[index];
    b.index = index;
    b.alive = true;
    b.colliders.clear();
    b.com_local.setIdentity();
    b.com_is_identity = true;
    b.mass = std::max(d.mass, kMinMass);
    b.kinematic = d.kinematic;
    b.use_gravity = d.use_gravity;
    b.interpolate = d.interpolate;
    b.never_sleep = d.never_sleep;
    b.linear_drag = std::max(d.linear_drag, 0.0f);
    b.angular_drag = std::max(d.angular_drag, 0.0f);
    b.max_angular_speed = std::max(d.max_angular_speed, 0.0f);
    b.freeze_rotation = d.freeze_rotation;
    b.freeze_position = d.freeze_position;
    b.detection = d.detection;
    b.user = d.user;

    // The body starts on the empty shape, without a motion state; its pose is read and written
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &w.empty_shape);
    b.rb = std::make_unique<btRigidBody>(info);
    // Bullet keeps this raw pointer, so the slot must stay at the same address while the body
    // exists.
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex2(int(index));
    const btTransform pose = to_bt(d.position, d.rotation.normalized());
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    w.apply_mass(b);
    w.apply_damping(b);
    w.apply_factors(b);
    w.apply_ccd(b);
    w.apply_sleeping(b);
    // Added last, because Bullet reads the kinematic and gravity flags while adding. There are no
    // colliders yet, so group and mask are both 0.
    w.add_body_to_world(b);
    return b.id();
}

void PhysicsWorld::destroy_body(BodyId id) {
    if (BodySlot* b = impl_->find(id)) impl_->free_body(*b);
}

bool PhysicsWorld::is_alive(BodyId id) const { return impl_->find(id) != nullptr; }

uint64_t PhysicsWorld::body_user(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b ? b->user : 0;
}

// Gives the body's pose origin, not its centre of mass; a dead id gives a default Vec3.
Vec3 PhysicsWorld::position(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b ? to_engine(impl_->body_world(*b).getOrigin()) : Vec3{};
}

Quat PhysicsWorld::rotation(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b ? to_engine(impl_->body_world(*b).getRotation()) : Quat{};
}

// Skips the com_local correction that position() makes. With a single solid collider 1 up on an
// unrotated body at y 0, this gives y 1.
Vec3 PhysicsWorld::centre_of_mass(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b ? to_engine(b->rb->getWorldTransform().getOrigin()) : Vec3{};
}

void PhysicsWorld::set_position(BodyId id, Vec3 p) {
    if (BodySlot* b = impl_->find(id)) {
        btTransform pose = impl_->body_world(*b);
        // Only the origin is replaced, so the rotation survives.
        pose.setOrigin(to_bt(p));
        impl_->place_body(*b, pose, true);
    }
}

void PhysicsWorld::teleport_before_step(BodyId id, Vec3 p, Quat q) {
    if (BodySlot* b = impl_->find(id)) {
        const btTransform pose(to_bt(q.normalized()), to_bt(p));
        // Leaves the bounds of an awake body and its triggers stale until the step refreshes them,
        // so it is meant for use right before a step.
        impl_->place_body(*b, pose, true, false);
    }
}

void PhysicsWorld::set_rotation(BodyId id, Quat q) {
    if (BodySlot* b = impl_->find(id)) {
        btTransform pose = impl_->body_world(*b);
        pose.setRotation(to_bt(q.normalized()));
        impl_->place_body(*b, pose, true);
    }
}

void PhysicsWorld::move_position(BodyId id, Vec3 p) {
    if (BodySlot* b = impl_->find(id)) {
        btTransform pose = impl_->body_world(*b);
        pose.setOrigin(to_bt(p));
        // A kinematic body keeps its old interpolation transform, so Bullet turns the move into a
        // velocity that pushes what it touches. A dynamic body is simply teleported.
        impl_->place_body(*b, pose, !b->kinematic);
    }
}

void PhysicsWorld::move_rotation(BodyId id, Quat q) {
    if (BodySlot* b = impl_->find(id)) {
        // Starts from the current pose, so after move_position in the same step the two calls add
        // up to one kinematic move.
        btTransform pose = impl_->body_world(*b);
        pose.setRotation(to_bt(q.normalized()));
        impl_->place_body(*b, pose, !b->kinematic);
    }
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b ? to_engine(b->rb->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::set_velocity(BodyId id, Vec3 v) {
    if (BodySlot* b = impl_->dynamic_body(id)) {
        // Takes out the part along locked axes, as apply_factors does when the locks are set.
        b->rb->setLinearVelocity(to_bt(v) * b->rb->getLinearFactor());
        b->rb->activate(true);
    }
}

Vec3 PhysicsWorld::angular_velocity(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b ? to_engine(b->rb->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::set_angular_velocity(BodyId id, Vec3 w) {
    if (BodySlot* b = impl_->dynamic_body(id)) {
        b->rb->setAngularVelocity(to_bt(w) * b->rb->getAngularFactor());
        b->rb->activate(true);
    }
}

float PhysicsWorld::mass(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::set_mass(BodyId id, float m) {
    if (BodySlot* b = impl_->find(id)) {
        // On a kinematic body the mass is only remembered; apply_mass uses it once the body turns
        // dynamic.
        b->mass = std::max(m, kMinMass);
        impl_->apply_mass(*b);
    }
}

bool PhysicsWorld::is_kinematic(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b && b->kinematic;
}

void PhysicsWorld::set_kinematic(BodyId id, bool kinematic) {
    BodySlot* b = impl_->find(id);
    // Setting the mode it already has returns early, so the velocities and pending values survive.
    if (!b || b->kinematic == kinematic) return;
    b->kinematic = kinematic;
    // Whatever was queued under the old mode must not be applied under the new one.
    b->pending = false;
    b->pending_linear.setZero();
    b->pending_angular.setZero();
    impl_->apply_mass(*b);
    impl_->apply_sleeping(*b);
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    // Closes any gap to the interpolation transform, which would otherwise be read as motion on
    // the next step.
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    // Which pairs the body may form changed: register it afresh.
    impl_->add_body_to_world(*b);
}

bool PhysicsWorld::uses_gravity(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b && b->use_gravity;
}

void PhysicsWorld::set_use_gravity(BodyId id, bool on) {
    if (BodySlot* b = impl_->find(id)) {
        b->use_gravity = on;
        impl_->apply_gravity(*b);
        // A sleeping body would not start to fall until something else woke it.
        b->rb->activate(true);
    }
}

void PhysicsWorld::set_drag(BodyId id, float linear, float angular) {
    if (BodySlot* b = impl_->find(id)) {
        b->linear_drag = std::max(linear, 0.0f);
        b->angular_drag = std::max(angular, 0.0f);
        impl_->apply_damping(*b);
    }
}

void PhysicsWorld::set_max_angular_speed(BodyId id, float max_speed) {
    // Only stored here; nothing is passed on to Bullet.
    if (BodySlot* b = impl_->find(id)) b->max_angular_speed = std::max(max_speed, 0.0f);
}

void PhysicsWorld::set_constraints(BodyId id, AxisLock rotation, AxisLock position) {
    if (BodySlot* b = impl_->find(id)) {
        b->freeze_rotation = rotation;
        b->freeze_position = position;
        // Newly locked axes lose their velocity at once, and unlocking them later doesn't bring it
        // back.
        impl_->apply_factors(*b);
    }
}

void PhysicsWorld::set_collision_detection(BodyId id, CollisionDetection mode) {
    if (BodySlot* b = impl_->find(id)) {
        b->detection = mode;
        impl_->apply_ccd(*b);
    }
}

void PhysicsWorld::set_interpolate(BodyId id, bool on) {
    if (BodySlot* b = impl_->find(id)) b->interpolate = on;
}

bool PhysicsWorld::interpolates(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    return b && b->interpolate;
}

void PhysicsWorld::set_never_sleep(BodyId id, bool on) {
    if (BodySlot* b = impl_->find(id)) {
        b->never_sleep = on;
        // Switching this either way also wakes the body, since both branches of apply_sleeping
        // force an awake state.
        impl_->apply_sleeping(*b);
    }
}

bool PhysicsWorld::is_sleeping(BodyId id) const {
    const BodySlot* b = impl_->find(id);
    // A body that is merely waiting to sleep has a different state and still counts as awake.
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wake_up(BodyId id) {
    if (BodySlot* b = impl_->find(id)) b->rb->activate(true);
}

}  // namespace engine::physics
