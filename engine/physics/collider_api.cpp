// Colliders: creation, enable/disable, layer, material, scale and pose.
#include <algorithm>

#include "engine/physics/shape_builder.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics {

// --- Impl helpers ------------------------------------------------------------------

btTransform PhysicsWorld::Impl::collider_world(const ColliderSlot& c) const {
    // The pose is relative to the body when there is one and already a world pose otherwise, so a
    // body index of -1 must never reach the lookup.
    return c.body < 0 ? c.pose : body_world(bodies[size_t(c.body)]) * c.pose;
}

void PhysicsWorld::Impl::add_object_to_world(ColliderSlot& c) {
    if (c.in_world) return;
    // The transform has to be set before the add, since Bullet computes the broadphase box from it
    // at that moment.
    c.object->setWorldTransform(collider_world(c));
    world->addCollisionObject(c.object.get(), int(group_of(c)), int(mask_of(c)));
    c.in_world = true;
}

void PhysicsWorld::Impl::remove_object_from_world(ColliderSlot& c) {
    // Solid colliders on a body have no object of their own, so for them this does nothing.
    if (!c.object || !c.in_world) return;
    world->removeCollisionObject(c.object.get());
    c.in_world = false;
}

void PhysicsWorld::Impl::refresh_collider(ColliderSlot& c) {
    if (c.has_own_object()) {
        // Group and mask are handed to Bullet only when the object is added, so a layer change
        // takes effect by removing and adding it again. A disabled collider simply stays out.
        remove_object_from_world(c);
        if (c.enabled) add_object_to_world(c);
    } else {
        // A solid collider on a body takes part only through the body's shape, so that shape is
        // rebuilt as a whole.
        rebuild_body_shape(bodies[size_t(c.body)]);
    }
}

// The order matters: the object leaves the Bullet world and the collider leaves its body's list
// before the shape and mesh are destroyed, so neither the world nor a rebuilt body shape is left
// pointing at freed memory.
void PhysicsWorld::Impl::free_collider(ColliderSlot& c) {
    remove_object_from_world(c);
    if (c.body >= 0) {
        BodySlot& b = bodies[size_t(c.body)];
        std::erase(b.colliders, c.index);
        // Triggers are not part of the body's shape, so removing one needs no rebuild; neither
        // does a body that is no longer alive.
        if (c.trigger) std::erase(body_triggers, c.index);
        else if (b.alive && b.rb) rebuild_body_shape(b);
    }
    c.object.reset();
    c.shape.reset();
    c.mesh.reset();
    c.shape_desc = {};
    c.alive = false;
    c.in_world = false;
    c.body = -1;
    // The new generation sets the slot's next collider apart from the one freed here. On
    // wrap-around 0 is skipped, in line with fresh slots starting at 1.
    if (++c.generation == 0) c.generation = 1;
    free_colliders.push_back(c.index);
}

// --- public API --------------------------------------------------------------------

ColliderId PhysicsWorld::add_collider(const ColliderDesc& d) {
    // Every rejection (unknown body, triangle mesh on a body, layer out of range, shape that
    // cannot be built) happens before a slot is taken, so a failed call returns an empty id and
    // leaves nothing to undo.
    Impl& w = *impl_;
    BodySlot* body = nullptr;
    if (d.body.valid()) {
        body = w.find(d.body);
        if (!body || d.shape.type == ShapeType::TriangleMesh) return {};
    }
    if (d.layer >= kLayerCount) return {};
    BuiltShape built = build_shape(d.shape, d.scale);
    if (!built.shape) return {};

    uint32_t index;
    if (!w.free_colliders.empty()) {
        index = w.free_colliders.back();
        w.free_colliders.pop_back();
    } else {
        index = uint32_t(w.colliders.size());
        w.colliders.emplace_back().generation = 1;
    }
    ColliderSlot& c = w.colliders[index];
    c.owner = &w;
    c.index = index;
    c.alive = true;
    // Slot indices are reused but serials count upwards, so the tracker can tell a new collider
    // from an earlier one in the same slot.
    c.serial = w.next_serial++;
    c.body = body ? int(body->index) : -1;
    c.shape_desc = d.shape;
    c.scale = d.scale;
    c.pose = to_bt(d.position, d.rotation.normalized());
    c.trigger = d.is_trigger;
    c.enabled = d.enabled;
    c.layer = d.layer;
    c.material = d.material;
    c.user = d.user;
    c.shape = std::move(built.shape);
    c.mesh = std::move(built.mesh);
    // collider_of and the compound hooks find the collider through this pointer, so the slot must
    // keep its address for as long as the shape is in use.
    c.shape->setUserPointer(&c);
    c.in_world = false;

    if (c.has_own_object()) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c);
        c.object->setUserIndex2(body ? int(body->index) : -1);
        // A body's trigger follows the body and is therefore kinematic; a collider without a body
        // is static. PairFilter decides by these flags.
        int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setFriction(c.material.friction);
        c.object->setRestitution(c.material.bounciness);
        // A static collider sleeps, as Bullet's own static bodies do: the step's AABB pass
        // skips it and set_collider_pose refreshes it when it moves.
        c.object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Only a trigger can have both a body and its own object, so no further test is needed
        // here.
        if (body) w.body_triggers.push_back(index);
    }
    // Listed before the refresh, so that the rebuild of the body's shape can already find the
    // collider.
    if (body) body->colliders.push_back(index);
    if (c.enabled) w.refresh_collider(c);
    return c.id();
}

void PhysicsWorld::remove_collider(ColliderId id) {
    if (ColliderSlot* c = impl_->find(id)) {
        impl_->tracker.forget_collider(c->serial);
        impl_->free_collider(*c);
    }
}

bool PhysicsWorld::is_alive(ColliderId id) const { return impl_->find(id) != nullptr; }

void PhysicsWorld::set_collider_enabled(ColliderId id, bool enabled) {
    ColliderSlot* c = impl_->find(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    impl_->tracker.forget_collider(c->serial);
    impl_->refresh_collider(*c);
}

bool PhysicsWorld::collider_enabled(ColliderId id) const {
    const ColliderSlot* c = impl_->find(id);
    return c && c->enabled;
}

void PhysicsWorld::set_collider_layer(ColliderId id, int layer) {
    ColliderSlot* c = impl_->find(id);
    // The range is checked on the int, before narrowing: 256 would otherwise turn into layer 0.
    if (!c || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
    c->layer = uint8_t(layer);
    impl_->tracker.forget_collider(c->serial);
    // A disabled collider just stores the layer; enabling it later goes through the same refresh.
    if (c->enabled) impl_->refresh_collider(*c);
}

int PhysicsWorld::collider_layer(ColliderId id) const {
    const ColliderSlot* c = impl_->find(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::set_collider_material(ColliderId id, Material material) {
    ColliderSlot* c = impl_->find(id);
    if (!c) return;
    c->material = material;
    // An own object takes the new values in place, without leaving the world; a solid collider on
    // a body needs the body's shape rebuilt.
    if (c->object) {
        c->object->setFriction(material.friction);
        c->object->setRestitution(material.bounciness);
    } else if (c->enabled) {
        impl_->rebuild_body_shape(impl_->bodies[size_t(c->body)]);
    }
}

void PhysicsWorld::set_collider_scale(ColliderId id, Vec3 scale) {
    ColliderSlot* c = impl_->find(id);
    if (!c) return;
    BuiltShape built = build_shape(c->shape_desc, scale);
    // A scale that yields no shape leaves the collider exactly as it was, because nothing has been
    // moved out yet.
    if (!built.shape) return;
    c->scale = scale;
    // Keep the old shape alive until Bullet lets go of it.
    std::unique_ptr<btCollisionShape> old_shape = std::move(c->shape);
    std::unique_ptr<btTriangleMesh> old_mesh = std::move(c->mesh);
    impl_->remove_object_from_world(*c);
    c->shape = std::move(built.shape);
    c->mesh = std::move(built.mesh);
    c->shape->setUserPointer(c);
    if (c->object) c->object->setCollisionShape(c->shape.get());
    // A collider without its own object is refreshed even when disabled, so the body's shape is
    // rebuilt before old_shape is destroyed on return.
    if (c->enabled || !c->object) impl_->refresh_collider(*c);
}

void PhysicsWorld::set_collider_pose(ColliderId id, Vec3 position, Quat rotation) {
    ColliderSlot* c = impl_->find(id);
    if (!c) return;
    c->pose = to_bt(position, rotation.normalized());
    if (c->object) {
        // Out of the world, storing the pose is enough: add_object_to_world places the object from
        // it.
        if (!c->in_world) return;
        c->object->setWorldTransform(impl_->collider_world(*c));
        impl_->world->updateSingleAabb(c->object.get());
    } else if (c->enabled) {
        impl_->rebuild_body_shape(impl_->bodies[size_t(c->body)]);
    }
}

BodyId PhysicsWorld::collider_body(ColliderId id) const {
    const ColliderSlot* c = impl_->find(id);
    return c && c->body >= 0 ? impl_->bodies[size_t(c->body)].id() : BodyId{};
}

uint64_t PhysicsWorld::collider_user(ColliderId id) const {
    const ColliderSlot* c = impl_->find(id);
    return c ? c->user : 0;
}

bool PhysicsWorld::is_trigger(ColliderId id) const {
    const ColliderSlot* c = impl_->find(id);
    return c && c->trigger;
}

Bounds PhysicsWorld::collider_bounds(ColliderId id) const {
    const ColliderSlot* c = impl_->find(id);
    if (!c || !c->enabled) return {};
    btVector3 lo, hi;
    // The box is aligned to the world axes, so it grows with rotation: a cube with half extents
    // 0.5 turned 45 degrees about Y reports about 0.71 on X and Z.
    c->shape->getAabb(impl_->collider_world(*c), lo, hi);
    return {to_engine(lo), to_engine(hi)};
}

}  // namespace engine::physics
