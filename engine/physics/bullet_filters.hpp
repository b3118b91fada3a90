#pragma once
// Bullet-side rules: which pairs Bullet may pair and process, and how Bullet
// objects resolve back to our colliders.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

struct ColliderSlot;

// Broadphase pair rule: the layer matrix (through group/mask bits), no
// static-static pairs, no pair inside one body, and a solid pair needs a dynamic
// body. Trigger pairs only need a body on one side (a static side has no body).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// True for trigger objects (no contact response).
inline bool is_trigger_object(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Narrowphase of the step itself: skips pairs with a trigger, which are tested
// after the bodies moved (see run_trigger_pass).
void solid_pairs_near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info);

// Collider behind an object and a compound child index (from a manifold point or a
// ray hit); null for shapes we do not own (query shapes, mesh triangles).
ColliderSlot* collider_of(const btCollisionObject* object, int child_index);

// Sets Bullet's process-wide hooks once: per-collider layer filter inside compound
// bodies, friction averaged, bounciness by maximum.
void install_global_hooks();

}  // namespace engine::physics
