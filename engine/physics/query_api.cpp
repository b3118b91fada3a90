// Ray, line and overlap queries.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/world_impl.hpp"

namespace engine::physics {

namespace {

constexpr float kMaxRayLength = 1e6f;

bool on_layers(const ColliderSlot& c, uint32_t mask) { return ((mask >> c.layer) & 1u) != 0; }

// Nearest hit on the masked layers; the object's bits pre-filter, the collider's
// own layer decides (children of one body may differ).
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    const ColliderSlot* hit = nullptr;

    LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t layer_mask)
        : ClosestRayResultCallback(from, to), mask(layer_mask) {
        // The default sub-simplex cast is centimetres off on hulls; GJK is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderSlot* c = collider_of(r.m_collisionObject, child);
        if (!c || !on_layers(*c, mask)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    std::vector<const ColliderSlot*>& found;

    OverlapCallback(const btCollisionObject* q, uint32_t layer_mask, bool include_triggers,
                    std::vector<const ColliderSlot*>& out)
        : query(q), mask(layer_mask), triggers(include_triggers), found(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((uint32_t(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return triggers || !is_trigger_object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        const bool first_is_query = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = first_is_query ? w1 : w0;
        const ColliderSlot* c = collider_of(other->getCollisionObject(), first_is_query ? i1 : i0);
        if (c && on_layers(*c, mask)) found.push_back(c);
        return 0;
    }
};

void overlap(PhysicsWorld::Impl& w, btCollisionShape& shape, const btTransform& pose,
             uint32_t mask, bool triggers, std::vector<ColliderId>& out) {
    out.clear();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    std::vector<const ColliderSlot*> found;
    OverlapCallback callback(&query, mask, triggers, found);
    w.world->contactTest(&query, callback);
    std::sort(found.begin(), found.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const ColliderSlot* c : found) out.push_back(c->id());
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                            uint32_t layer_mask) const {
    const float length = direction.length();
    if (length < 1e-6f || !(max_distance > 0) || layer_mask == 0) return std::nullopt;
    const float distance = std::min(max_distance, kMaxRayLength);
    const btVector3 from = to_bt(origin);
    const btVector3 to = from + to_bt(direction / length) * distance;
    LayerRayCallback callback(from, to, layer_mask);
    impl_->world->rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.hit) return std::nullopt;

    const ColliderSlot& c = *callback.hit;
    RayHit hit;
    hit.point = to_engine(callback.m_hitPointWorld);
    hit.normal = to_engine(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * distance;
    hit.collider = c.id();
    if (c.body >= 0) hit.body = impl_->bodies[size_t(c.body)].id();
    hit.user = c.user;
    return hit;
}

std::optional<RayHit> PhysicsWorld::linecast(Vec3 start, Vec3 end, uint32_t layer_mask) const {
    const Vec3 delta = end - start;
    return raycast(start, delta, delta.length(), layer_mask);
}

void PhysicsWorld::overlap_sphere(Vec3 centre, float radius, uint32_t layer_mask,
                                  std::vector<ColliderId>& out, bool include_triggers) const {
    btSphereShape sphere(std::max(radius, 1e-4f));
    overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), to_bt(centre)), layer_mask,
            include_triggers, out);
}

void PhysicsWorld::overlap_box(Vec3 centre, Vec3 half_extents, Quat rotation, uint32_t layer_mask,
                               std::vector<ColliderId>& out, bool include_triggers) const {
    btBoxShape box(to_bt(Vec3{std::max(half_extents.x, 1e-4f), std::max(half_extents.y, 1e-4f),
                              std::max(half_extents.z, 1e-4f)}));
    overlap(*impl_, box, to_bt(centre, rotation.normalized()), layer_mask, include_triggers, out);
}

}  // namespace engine::physics
