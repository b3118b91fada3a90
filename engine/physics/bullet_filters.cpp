/*
 * Decides which object pairs Bullet lets collide, and with what friction and bounciness.
 * PairFilter turns pairs away in the broadphase, the near callback then keeps trigger pairs out of
 * the step's contact generation, and the hooks installed at the end filter and blend per compound
 * child. The lookups depend on each collider shape carrying its ColliderSlot as user pointer, and
 * on user index 2 of an object holding its body index.
 */
#include "engine/physics/bullet_filters.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <mutex>

#include "engine/physics/world_impl.hpp"

namespace engine::physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides must accept each other: one cleared mask bit on either object is enough to reject
    // the pair.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int fa = a->getCollisionFlags();
    const int fb = b->getCollisionFlags();
    if (fa & fb & btCollisionObject::CF_STATIC_OBJECT) return false;
    // An index of -1 marks an object without a body, so only values from 0 up can mean "same
    // body". This keeps a body's own trigger from pairing with its solid shape.
    const int body = a->getUserIndex2();
    if (body >= 0 && body == b->getUserIndex2()) return false;
    // Must come before the last test: a body's trigger object is flagged kinematic, so against a
    // static collider both sides count as fixed and the pair would be lost.
    if ((fa | fb) & btCollisionObject::CF_NO_CONTACT_RESPONSE) return true;
    constexpr int fixed = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    return !(fa & fixed) || !(fb & fixed);
}

void solid_pairs_near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (is_trigger_object(a) || is_trigger_object(b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

ColliderSlot* collider_of(const btCollisionObject* object, int child_index) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // A compound hit without a usable child index, such as -1, cannot be tied to one collider.
        // For a plain shape the index is ignored.
        if (child_index < 0 || child_index >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(child_index);
    }
    return static_cast<ColliderSlot*>(shape->getUserPointer());
}

namespace {

// Children of one compound body may sit on different layers.
bool child_layers_touch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderSlot*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderSlot*>(b->getUserPointer());
    // The layer masks belong to one world, so they are only consulted when both slots have the
    // same owner.
    if (!ca || !cb || ca->owner != cb->owner) return true;
    // Reads one bit of the matrix: with bit 5 clear in the mask of layer 3, a child on layer 3
    // passes through a child on layer 5.
    return ((ca->owner->layer_masks[ca->layer] >> cb->layer) & 1u) != 0;
}

btScalar average_friction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

btScalar max_bounciness(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

Material material_of(const btCollisionObjectWrapper* w) {
    // The shape's slot goes first because a compound object has only one friction value for all
    // its children.
    if (const auto* c = static_cast<const ColliderSlot*>(w->getCollisionShape()->getUserPointer()))
        return c->material;
    const btCollisionObject* o = w->getCollisionObject();
    return {o->getFriction(), o->getRestitution()};
}

// Compound bodies ask for this per point: the child shape carries the material.
bool child_materials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                     const btCollisionObjectWrapper* w1, int, int) {
    const Material a = material_of(w0);
    const Material b = material_of(w1);
    // Friction 0.6 against 0.2 gives 0.4; bounciness 0 against 0.5 gives 0.5, the same rules as
    // the per-object callbacks above.
    cp.m_combinedFriction = (a.friction + b.friction) * 0.5f;
    cp.m_combinedRestitution = std::max(a.bounciness, b.bounciness);
    return true;
}

}  // namespace

void install_global_hooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        gCompoundChildShapePairCallback = child_layers_touch;
        gCompoundCompoundChildShapePairCallback = child_layers_touch;
        gCalculateCombinedFrictionCallback = average_friction;
        gCalculateCombinedRestitutionCallback = max_bounciness;
        // Bullet calls this hook only for contacts where an object has CF_CUSTOM_MATERIAL_CALLBACK
        // set.
        gContactAddedCallback = child_materials;
    });
}

}  // namespace engine::physics
