// The trigger pass answers convex pairs with its own overlap test instead of Bullet's contact
// manifolds. It must say "touching" exactly when Bullet's narrowphase would leave a point at
// distance 0 or less, or triggers would fire a step early or late: seeded random poses of
// every shape pair the game's colliders make, against Bullet's own answer.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <string>

#include "engine/physics/trigger_overlap.hpp"

namespace {

using engine::physics::overlap_answerable;
using engine::physics::shapes_overlap;

// Bullet's answer as the trigger pass used to get it: the contact algorithm for the pair (not
// the closest-point one, which rounds box corners), its manifold, and the deepest point in it.
struct BulletReference {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDispatcherInfo info;

    btScalar distance(btCollisionShape& a, const btTransform& ta, btCollisionShape& b, const btTransform& tb) {
        btCollisionObject oa, ob;
        oa.setCollisionShape(&a);
        oa.setWorldTransform(ta);
        ob.setCollisionShape(&b);
        ob.setWorldTransform(tb);
        const btCollisionObjectWrapper wa(nullptr, &a, &oa, ta, -1, -1);
        const btCollisionObjectWrapper wb(nullptr, &b, &ob, tb, -1, -1);
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&wa, &wb);
        algorithm->processCollision(&wa, &wb, info, &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        btScalar deepest = BT_LARGE_FLOAT;
        for (int m = 0; m < manifolds.size(); ++m)
            for (int p = 0; p < manifolds[m]->getNumContacts(); ++p)
                deepest = btMin(deepest, manifolds[m]->getContactPoint(p).getDistance());
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return deepest;
    }
};

std::unique_ptr<btConvexHullShape> hexagon_prism() {
    auto hull = std::make_unique<btConvexHullShape>();
    for (int k = 0; k < 6; ++k) {
        const btScalar angle = SIMD_PI / 3 * btScalar(k);
        for (btScalar y : {-0.25f, 0.25f}) hull->addPoint(btVector3(btCos(angle) * 1.5f, y, btSin(angle) * 1.5f), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(0.02f);
    return hull;
}

struct ShapePair {
    std::string name;
    std::unique_ptr<btCollisionShape> a, b;
};

std::vector<ShapePair> game_pairs() {
    std::vector<ShapePair> pairs;
    auto add = [&](std::string name, btCollisionShape* a, btCollisionShape* b) {
        pairs.push_back({std::move(name), std::unique_ptr<btCollisionShape>(a), std::unique_ptr<btCollisionShape>(b)});
    };
    add("sphere-sphere", new btSphereShape(3.0f), new btSphereShape(0.7f));
    add("sphere-box", new btSphereShape(0.5f), new btBoxShape(btVector3(2.0f, 0.5f, 1.0f)));
    add("box-sphere", new btBoxShape(btVector3(1.0f, 1.0f, 3.0f)), new btSphereShape(3.0f));
    add("box-box", new btBoxShape(btVector3(4.0f, 2.0f, 0.5f)), new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)));
    add("box-capsule", new btBoxShape(btVector3(5.0f, 2.0f, 1.0f)), new btCapsuleShape(0.65f, 1.1f));
    add("capsule-sphere", new btCapsuleShape(0.65f, 1.1f), new btSphereShape(3.0f));
    add("capsule-capsule", new btCapsuleShape(0.65f, 1.1f), new btCapsuleShape(0.5f, 0.8f));
    add("hull-capsule", hexagon_prism().release(), new btCapsuleShape(0.65f, 1.1f));
    add("cylinder-box", new btCylinderShape(btVector3(1.0f, 0.3f, 1.0f)), new btBoxShape(btVector3(0.6f, 0.6f, 0.6f)));
    return pairs;
}

btTransform random_pose(std::mt19937& rng, float spread) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    btQuaternion q(unit(rng), unit(rng), unit(rng), unit(rng));
    if (q.length2() < 1e-4f) q = btQuaternion::getIdentity();
    // Half the poses upright: runners and zones mostly are, and face-to-face boundaries are the hard case.
    if (rng() % 2) q = btQuaternion(btVector3(0, 1, 0), unit(rng) * SIMD_PI);
    return btTransform(q.normalized(), btVector3(unit(rng), unit(rng), unit(rng)) * spread);
}

TEST(TriggerOverlap, AgreesWithBulletsNarrowphaseOnEveryGameShapePair) {
    BulletReference bullet;
    std::mt19937 rng(7);
    for (ShapePair& pair : game_pairs()) {
        ASSERT_TRUE(overlap_answerable(*pair.a, *pair.b)) << pair.name;
        // Poses spread over about the pair's reach, so both answers come up.
        btVector3 centre;
        btScalar ra, rb;
        pair.a->getBoundingSphere(centre, ra);
        pair.b->getBoundingSphere(centre, rb);
        int touching = 0, apart = 0;
        for (int i = 0; i < 4000; ++i) {
            const btTransform ta = random_pose(rng, 0.2f), tb = random_pose(rng, (ra + rb) * 0.8f);
            const btScalar reference = bullet.distance(*pair.a, ta, *pair.b, tb);
            // Within a hair of contact the two algorithms may round either way.
            if (btFabs(reference) < 1e-3f) continue;
            const bool ours = shapes_overlap(*pair.a, ta, *pair.b, tb);
            ASSERT_EQ(ours, reference <= 0) << pair.name << " case " << i << ": Bullet's distance " << reference;
            (ours ? touching : apart)++;
        }
        // Both answers came up often enough to mean something.
        EXPECT_GT(touching, 200) << pair.name;
        EXPECT_GT(apart, 200) << pair.name;
    }
}

TEST(TriggerOverlap, LeavesMeshesAndCompoundsToBullet) {
    btTriangleMesh triangles;
    triangles.addTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 0, 1));
    btBvhTriangleMeshShape mesh(&triangles, true);
    btCompoundShape compound;
    btSphereShape sphere(1.0f);
    compound.addChildShape(btTransform::getIdentity(), &sphere);
    btStaticPlaneShape plane(btVector3(0, 1, 0), 0);
    EXPECT_FALSE(overlap_answerable(mesh, sphere));
    EXPECT_FALSE(overlap_answerable(sphere, compound));
    EXPECT_FALSE(overlap_answerable(plane, sphere));
    EXPECT_TRUE(overlap_answerable(sphere, sphere));
}

}  // namespace
