#pragma once
// Overlap answers for trigger pairs. A trigger only reports whether a pair overlaps, never
// where, so the trigger pass answers the common shape pairs with a yes-or-no test instead of
// building Bullet contact manifolds (box pairs clip faces, deep convex pairs run EPA).
#include <btBulletCollisionCommon.h>

namespace engine::physics {

// Whether shapes_overlap answers this pair of shapes: two convex shapes. Meshes, compounds and
// planes keep Bullet's narrowphase, whose manifold then decides.
bool overlap_answerable(const btCollisionShape& a, const btCollisionShape& b);

// Whether two convex shapes overlap at these poses, counting each shape's collision margin as
// Bullet's own narrowphase does (a touching pair is one whose nearest points are 0 or less apart).
bool shapes_overlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                    const btTransform& tb);

// The pair algorithm of a trigger pair that shapes_overlap answers. It holds the pair's last
// answer, which stands while the pair is not tested (both objects asleep), and no manifold.
// Made through the dispatcher's algorithm pool, so Bullet frees it with the pair.
class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    static TriggerOverlapAlgorithm* create(btDispatcher& dispatcher);

    bool touching = false;

    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                          btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

private:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}
};

}  // namespace engine::physics
