/*
 * Rebuilds a running PhysicsWorld inside a separate Bullet world and steps the copy on its own.
 * The constructor copies bodies first and records where each one lands, because triggers attached
 * to bodies look up their owner's copy afterwards. Each step moves kinematic bodies, then the
 * attached triggers, then simulates and updates the touching pairs. Later changes to the source
 * don't reach the copy, except through the shapes, which both share.
 */
#include "engine/physics/raw_replica.hpp"

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btTransformUtil.h>

#include <unordered_map>
#include <vector>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/raw_world.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics {

struct RawBulletReplica::State : RawBulletWorld {
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Kinematic copies and the velocities they keep: written pose by pose, as a Bullet user would.
    struct Moving {
        btRigidBody* body;
        // Kept apart from the body because Bullet recomputes a kinematic body's own velocity from
        // its movement during a step.
        btVector3 linear, angular;
    };
    std::vector<Moving> kinematic;
    // Triggers riding on bodies, moved along before each step: a Bullet user's sensor spheres.
    struct Rider {
        btCollisionObject* object;
        const btRigidBody* body;
        btTransform offset;  // from the body's centre of mass
    };
    // These raw pointers survive growth of the owning vectors, which move their unique_ptrs and
    // not the objects.
    std::vector<Rider> riders;
    std::unordered_map<uint64_t, int> body_of;  // source body (index, generation) -> copy
    RawTouchingPairs pairs;

    ~State() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

namespace {

// Index 3, generation 2 packs to 0x300000002. An id whose slot was since reused has another
// generation and so finds nothing.
uint64_t key_of(BodyId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

RawBulletReplica::RawBulletReplica(const PhysicsWorld& source) : state_(std::make_unique<State>()) {
    State& s = *state_;
    const PhysicsWorld::Impl& impl = *source.impl_;
    s.world.setGravity(impl.world->getGravity());
    int id = 0;
    for (const BodySlot& slot : impl.bodies) {
        // A body outside the world has no broadphase proxy, and the filter group and mask are read
        // from that proxy below.
        if (!slot.alive || !slot.rb || !slot.rb->isInWorld()) continue;
        const btRigidBody& from = *slot.rb;
        // Bullet stores the inverse: 0.5 gives a mass of 2. Static and kinematic bodies have 0,
        // which stays 0 instead of being divided by.
        const btScalar mass = from.getInvMass() > 0 ? 1 / from.getInvMass() : 0;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(from.getCollisionShape()),
                                                      from.getLocalInertia());
        info.m_friction = from.getFriction();
        info.m_restitution = from.getRestitution();
        info.m_linearDamping = from.getLinearDamping();
        info.m_angularDamping = from.getAngularDamping();
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(from.getWorldTransform());
        // Set before the body is added, since addRigidBody looks at the static and kinematic
        // flags.
        body->setCollisionFlags(from.getCollisionFlags());
        body->setLinearFactor(from.getLinearFactor());
        body->setAngularFactor(from.getAngularFactor());
        body->setLinearVelocity(from.getLinearVelocity());
        body->setAngularVelocity(from.getAngularVelocity());
        body->forceActivationState(from.getActivationState());
        body->setUserIndex(id++);
        const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        s.world.addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        // Has to follow addRigidBody, which overwrites a dynamic body's gravity with the world's.
        body->setGravity(from.getGravity());
        if (from.isKinematicObject())
            s.kinematic.push_back({body.get(), from.getLinearVelocity(), from.getAngularVelocity()});
        // Taken before the push_back, so the size is the index this body is about to get.
        s.body_of[key_of(slot.id())] = int(s.bodies.size());
        s.bodies.push_back(std::move(body));
    }
    // Source body to copy, needed only while the riders below are wired up; bodies that were
    // skipped have no entry.
    std::unordered_map<const btRigidBody*, const btRigidBody*> copy_of;
    for (const BodySlot& slot : impl.bodies)
        if (slot.alive && slot.rb)
            if (auto it = s.body_of.find(key_of(slot.id())); it != s.body_of.end())
                copy_of[slot.rb.get()] = s.bodies[size_t(it->second)].get();
    // Static colliders and triggers riding on bodies have objects of their own.
    for (const ColliderSlot& slot : impl.colliders) {
        if (!slot.alive || !slot.in_world || !slot.object) continue;
        const btCollisionObject& from = *slot.object;
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(const_cast<btCollisionShape*>(from.getCollisionShape()));
        object->setWorldTransform(from.getWorldTransform());
        object->setCollisionFlags(from.getCollisionFlags());
        object->setFriction(from.getFriction());
        object->setRestitution(from.getRestitution());
        object->setUserIndex(id++);
        const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        s.world.addCollisionObject(object.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        if (slot.body >= 0) {
            const BodySlot& owner = impl.bodies[size_t(slot.body)];
            // The slot's pose is relative to the body's origin, but Bullet places bodies by centre
            // of mass. Without rotation, a centre at (0, 1, 0) and a trigger at (0, 3, 0) give an
            // offset of (0, 2, 0). If the owner was not copied, the trigger stays where it was.
            if (auto it = copy_of.find(owner.rb.get()); it != copy_of.end())
                s.riders.push_back({object.get(), it->second, owner.com_local.inverse() * slot.pose});
        }
        s.objects.push_back(std::move(object));
    }
}

RawBulletReplica::~RawBulletReplica() = default;

int RawBulletReplica::body_index(BodyId body) const {
    auto it = state_->body_of.find(key_of(body));
    return it == state_->body_of.end() ? -1 : it->second;
}

// Takes an index from body_index; the caller must rule out -1 first. Keeping y leaves falling to
// gravity.
void RawBulletReplica::set_horizontal_velocity(int body, Vec3 velocity) {
    btRigidBody& b = *state_->bodies[size_t(body)];
    const btVector3 v = b.getLinearVelocity();
    b.setLinearVelocity(btVector3(velocity.x, v.y(), velocity.z));
}

void RawBulletReplica::step(float h) {
    State& s = *state_;
    for (State::Moving& k : s.kinematic) {
        // At a linear velocity of (3, 0, 0) and h = 0.02, the body moves 0.06 along x.
        btTransform next;
        btTransformUtil::integrateTransform(k.body->getWorldTransform(), k.linear, k.angular, h, next);
        k.body->setWorldTransform(next);
    }
    // Comes after the kinematic loop so that triggers follow the new poses. Bullet finds contacts
    // before it integrates dynamic bodies, so their triggers are also tested at matching poses.
    for (State::Rider& r : s.riders) {
        r.object->setWorldTransform(r.body->getWorldTransform() * r.offset);
        s.world.updateSingleAabb(r.object);
    }
    s.world.stepSimulation(h, 1, h);
    s.pairs.update(s.dispatcher);
}

size_t RawBulletReplica::body_count() const { return state_->bodies.size(); }
size_t RawBulletReplica::object_count() const { return state_->objects.size() + state_->bodies.size(); }
size_t RawBulletReplica::touching_pairs() const { return state_->pairs.previous.size(); }

}  // namespace engine::physics
