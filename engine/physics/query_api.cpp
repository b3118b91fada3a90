// Ray, line and overlap queries.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/ray_shapes.hpp"
#include "engine/physics/world_impl.hpp"

namespace engine::physics {

namespace {

// Casts are cut to this length, so an infinite max_distance still gives a finite end point.
constexpr float kMaxRayLength = 1e6f;

// Shifts the collider's layer down to bit 0: with mask 0b100, layer 2 passes and layer 1 does not.
bool on_layers(const ColliderSlot& c, uint32_t mask) { return ((mask >> c.layer) & 1u) != 0; }

// Nearest hit on the masked layers; the object's bits pre-filter, the collider's
// own layer decides (children of one body may differ).
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    // Set with the base's closest fraction and still null after the walk when no collider was
    // accepted.
    const ColliderSlot* hit = nullptr;

    LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t layer_mask)
        : ClosestRayResultCallback(from, to), mask(layer_mask) {
        // The default sub-simplex cast is centimetres off on hulls; GJK is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Replaces the base test and looks at the group bits alone, so the object's own collision mask
    // plays no part: a query finds a layer whatever the layer matrix lets it touch.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
    }

    // A rejected hit returns the closest fraction unchanged, so a collider on an unwanted layer
    // does not hide one farther along the ray.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // For a compound this field carries the child index; without local info, -1 stands for an
        // object with a single shape.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderSlot* c = collider_of(r.m_collisionObject, child);
        if (!c || !on_layers(*c, mask)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};

// Tags hits inside a compound child with the child's index, as Bullet's own
// compound ray test does.
struct ChildRayCallback final : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& parent;
    int child;

    // Starts from the parent's fraction and flags, because Bullet's shape test reads them from the
    // callback it is handed: the fraction drops hits beyond the current nearest, the flags keep
    // the GJK cast on.
    ChildRayCallback(btCollisionWorld::RayResultCallback& p, int index) : parent(p), child(index) {
        m_closestHitFraction = p.m_closestHitFraction;
        m_flags = p.m_flags;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return parent.needsCollision(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        btCollisionWorld::LocalShapeInfo info{-1, child};
        // Info already present is kept. Ours lives on the stack, which is enough because it is
        // read only during the parent call below.
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
        const btScalar result = parent.addSingleResult(r, normal_in_world);
        // Copied back so the rest of this child's test is held to the new nearest hit. If the
        // parent refused the hit, the fraction stays as it was.
        m_closestHitFraction = parent.m_closestHitFraction;
        return result;
    }
};

// The broadphase walk of btCollisionWorld::rayTest with our own per-object test:
// boxes, spheres, capsules and hulls (alone or as compound children) go through
// ray_shapes, everything else through Bullet's ray test as before. Objects are
// tried in the same order and a hit must be strictly nearer to replace the
// current one, so ties resolve as they always did.
struct RayWalk final : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform from_pose, to_pose;
    LayerRayCallback& result;

    // Fills the inherited fields that the broadphase uses for its ray against box test. The two
    // ends must differ, since normalized() divides by the length.
    RayWalk(const btVector3& ray_from, const btVector3& ray_to, LayerRayCallback& r)
        : from(ray_from), to(ray_to), result(r) {
        from_pose.setIdentity();
        from_pose.setOrigin(from);
        to_pose.setIdentity();
        to_pose.setOrigin(to);
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero. Straight down,
            // (0, -1, 0), gives inverses (huge, -1, huge) and signs (0, 1, 0).
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // With a unit direction this is the ray's length in world units, not a fraction.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // At fraction 0 no later hit can be strictly nearer, so no further shape needs testing.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // A child tree would change Bullet's child order; the engine builds none.
            if (compound->getDynamicAabbTree()) {
                btCollisionWorld::rayTestSingle(from_pose, to_pose, object, shape, pose, result);
                return true;
            }
            for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i)
                test(object, compound->getChildShape(i), pose * compound->getChildTransform(i), i);
        } else {
            test(object, shape, pose, -1);
        }
        return true;
    }

    // Both routes measure fractions from 0 at `from` to 1 at `to`, so their hits compete directly.
    // `child` is -1 for a lone shape.
    void test(const btCollisionObject* object, const btCollisionShape* shape,
              const btTransform& pose, int child) {
        ShapeRayHit hit;
        switch (ray_test_shape(*shape, pose, from, to, hit)) {
            case ShapeRay::Miss:
                return;
            case ShapeRay::Hit: {
                // Written as a negation so that a NaN fraction is turned away too.
                if (!(hit.fraction < result.m_closestHitFraction)) return;
                btCollisionWorld::LocalShapeInfo info{-1, child};
                btCollisionWorld::LocalRayResult r(object, child >= 0 ? &info : nullptr, hit.normal,
                                                   hit.fraction);
                // The flag says the normal is already in world space, so the callback does not
                // rotate it again.
                result.addSingleResult(r, true);
                return;
            }
            case ShapeRay::Unsupported:
                break;
        }
        const btCollisionObjectWrapper wrap(nullptr, shape, object, pose, -1, child);
        if (child < 0) {
            btCollisionWorld::rayTestSingleInternal(from_pose, to_pose, &wrap, result);
        } else {
            // Bullet is handed the bare child shape here, so the adapter has to supply the index
            // that leads back to the right collider.
            ChildRayCallback adder(result, child);
            btCollisionWorld::rayTestSingleInternal(from_pose, to_pose, &wrap, adder);
        }
    }
};

// Collects the collider behind each touching contact point. One collider can give several points,
// so `found` may hold duplicates until overlap() removes them.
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
        // Bullet also reports points that are still apart; a distance of exactly 0 counts as
        // overlapping.
        if (cp.getDistance() > 0) return 0;
        // The query object can arrive on either side, and the child index must come from the same
        // side as the other object.
        const bool first_is_query = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = first_is_query ? w1 : w0;
        const ColliderSlot* c = collider_of(other->getCollisionObject(), first_is_query ? i1 : i0);
        if (c && on_layers(*c, mask)) found.push_back(c);
        return 0;
    }
};

// Runs a contact test with a temporary object that is never added to the world. Earlier contents
// of `out` are dropped even when nothing is found.
void overlap(PhysicsWorld::Impl& w, btCollisionShape& shape, const btTransform& pose,
             uint32_t mask, bool triggers, std::vector<ColliderId>& out) {
    out.clear();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    std::vector<const ColliderSlot*> found;
    OverlapCallback callback(&query, mask, triggers, found);
    w.world->contactTest(&query, callback);
    // Sorting gives creation order and puts duplicates side by side, which std::unique needs:
    // serials 7, 3, 7 become 3, 7, 7 and then 3, 7.
    std::sort(found.begin(), found.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const ColliderSlot* c : found) out.push_back(c->id());
}

}  // namespace

// The direction need not be unit length. With direction (0, 0, 2) and max_distance 10 the ray ends
// 10 units along z, and a hit at fraction 0.25 reports distance 2.5.
std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                            uint32_t layer_mask) const {
    const float length = direction.length();
    // A near-zero direction has no heading to normalise; the negated comparison also refuses a NaN
    // distance.
    if (length < 1e-6f || !(max_distance > 0) || layer_mask == 0) return std::nullopt;
    const float distance = std::min(max_distance, kMaxRayLength);
    const btVector3 from = to_bt(origin);
    const btVector3 to = from + to_bt(direction / length) * distance;
    LayerRayCallback callback(from, to, layer_mask);
    RayWalk walk(from, to, callback);
    impl_->world->getBroadphase()->rayTest(from, to, walk);
    if (!callback.hasHit() || !callback.hit) return std::nullopt;

    const ColliderSlot& c = *callback.hit;
    RayHit hit;
    hit.point = to_engine(callback.m_hitPointWorld);
    hit.normal = to_engine(callback.m_hitNormalWorld.normalized());
    // Scaled by the clamped distance, the length the fraction was measured on, not by
    // max_distance.
    hit.distance = callback.m_closestHitFraction * distance;
    hit.collider = c.id();
    // A negative body index marks a static collider, whose hit keeps the empty body id.
    if (c.body >= 0) hit.body = impl_->bodies[size_t(c.body)].id();
    hit.user = c.user;
    return hit;
}

// Ends closer together than raycast's minimum direction length give no hit, and a line longer than
// kMaxRayLength is tested only up to that length.
std::optional<RayHit> PhysicsWorld::linecast(Vec3 start, Vec3 end, uint32_t layer_mask) const {
    const Vec3 delta = end - start;
    return raycast(start, delta, delta.length(), layer_mask);
}

void PhysicsWorld::overlap_sphere(Vec3 centre, float radius, uint32_t layer_mask,
                                  std::vector<ColliderId>& out, bool include_triggers) const {
    // A zero or negative radius becomes a tiny sphere, so the query acts almost as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), to_bt(centre)), layer_mask,
            include_triggers, out);
}

void PhysicsWorld::overlap_box(Vec3 centre, Vec3 half_extents, Quat rotation, uint32_t layer_mask,
                               std::vector<ColliderId>& out, bool include_triggers) const {
    // Each half extent has its own floor, so a flat box such as (1, 0, 1) keeps a sliver of
    // thickness.
    btBoxShape box(to_bt(Vec3{std::max(half_extents.x, 1e-4f), std::max(half_extents.y, 1e-4f),
                              std::max(half_extents.z, 1e-4f)}));
    overlap(*impl_, box, to_bt(centre, rotation.normalized()), layer_mask, include_triggers, out);
}

}  // namespace engine::physics
