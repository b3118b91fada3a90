/*
 * Answers whether two convex shapes touch, without working out contact points. shapes_overlap
 * looks at both shape types, picks a closed-form test for sphere and box pairs and sends the rest
 * to a GJK distance query. Call overlap_answerable first, because shapes_overlap casts to convex
 * types without checking. The tests keep no state; TriggerOverlapAlgorithm::create makes the
 * object that holds a pair's last answer.
 */
#include "engine/physics/trigger_overlap.hpp"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <new>

namespace engine::physics {

namespace {

// The sums below follow Bullet's sphere-sphere algorithm term by term, so its answer and ours agree.
bool spheres_overlap(const btSphereShape& a, const btTransform& ta, const btSphereShape& b, const btTransform& tb) {
    const btScalar len = (ta.getOrigin() - tb.getOrigin()).length();
    return len - (a.getRadius() + b.getRadius()) <= 0;
}

// As Bullet's sphere-box algorithm: the box is its core plus its margin, a centre inside the core touches.
bool sphere_box_overlap(const btSphereShape& sphere, const btTransform& ts, const btBoxShape& box, const btTransform& tb) {
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    // In the box's own frame its faces line up with the axes, so clamping each coordinate gives
    // the closest core point.
    const btVector3 centre = tb.invXform(ts.getOrigin());
    btVector3 closest = centre;
    closest.setX(btMax(-half.getX(), btMin(half.getX(), closest.getX())));
    closest.setY(btMax(-half.getY(), btMin(half.getY(), closest.getY())));
    closest.setZ(btMax(-half.getZ(), btMin(half.getZ(), closest.getZ())));
    const btScalar dist2 = (centre - closest).length2();
    if (dist2 <= SIMD_EPSILON) return true;
    // A box of half extent 1 with margin 0.04 has a core of 0.96. A sphere of radius 0.5 at x =
    // 1.4 is 0.44 from it, and 0.44 - 0.54 is below 0, so they overlap.
    return btSqrt(dist2) - (sphere.getRadius() + box.getMargin()) <= 0;
}

// Separating-axis test of two boxes at their full extents (Bullet's box-box detector uses those too):
// the three face axes of each box and the nine edge-pair axes.
bool boxes_overlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3 ha = a.getHalfExtentsWithMargin();
    const btVector3 hb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    btVector3 axes_a[3], axes_b[3];
    for (int i = 0; i < 3; ++i) {
        axes_a[i] = ra.getColumn(i);
        axes_b[i] = rb.getColumn(i);
    }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    auto separated = [&](const btVector3& axis) {
        const btScalar ra_ext = ha.x() * btFabs(axis.dot(axes_a[0])) + ha.y() * btFabs(axis.dot(axes_a[1])) +
                                ha.z() * btFabs(axis.dot(axes_a[2]));
        const btScalar rb_ext = hb.x() * btFabs(axis.dot(axes_b[0])) + hb.y() * btFabs(axis.dot(axes_b[1])) +
                                hb.z() * btFabs(axis.dot(axes_b[2]));
        // Compares the centre distance along the axis with how far both boxes reach. It is strict,
        // so touching counts as overlap: cubes of half extent 0.5 set 1 apart give 1 > 1, false,
        // while 1.1 apart are separated.
        return btFabs(d.dot(axis)) > ra_ext + rb_ext;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(axes_a[i]) || separated(axes_b[i])) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const btVector3 axis = axes_a[i].cross(axes_b[j]);
            const btScalar length2 = axis.length2();
            // For unit edges length2 is the squared sine of the angle between them, so the limit
            // is about 0.00001 radians. A shorter cross product would be mostly rounding noise.
            if (length2 < btScalar(1e-10)) continue;  // parallel edges: the face axes cover them
            if (separated(axis / btSqrt(length2))) return false;
        }
    }
    return true;
}

// Any other convex pair: GJK between the cores, then the margins. No EPA: a yes is all we need.
bool convex_overlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    // Coinciding origins give no starting direction, so the X axis stands in.
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // True means the cores are apart and distance is the gap between them; a gap of 0.05 is still
    // an overlap when the margins add up to 0.08.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess.fuzzyZero() ? btVector3(1, 0, 0) : guess, result))
        return result.distance - (a.getMargin() + b.getMargin()) <= 0;
    // The status tells the two kinds of false apart: cores that intersect, which settles it, or a
    // search that failed.
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    // GJK gave up on a degenerate pair: ask Bullet's full detector.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector detector(&a, &b, &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector points;
    detector.getClosestPoints(input, points, nullptr);
    // This distance already counts the margins, unlike the one above, so it is compared with 0
    // directly. No result means no overlap.
    return points.m_hasResult && points.m_distance <= 0;
}

}  // namespace

bool overlap_answerable(const btCollisionShape& a, const btCollisionShape& b) {
    return a.isConvex() && b.isConvex();
}

bool shapes_overlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    const int type_a = a.getShapeType(), type_b = b.getShapeType();
    if (type_a == SPHERE_SHAPE_PROXYTYPE && type_b == SPHERE_SHAPE_PROXYTYPE)
        return spheres_overlap(static_cast<const btSphereShape&>(a), ta, static_cast<const btSphereShape&>(b), tb);
    if (type_a == SPHERE_SHAPE_PROXYTYPE && type_b == BOX_SHAPE_PROXYTYPE)
        return sphere_box_overlap(static_cast<const btSphereShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
    if (type_a == BOX_SHAPE_PROXYTYPE && type_b == SPHERE_SHAPE_PROXYTYPE)
        return sphere_box_overlap(static_cast<const btSphereShape&>(b), tb, static_cast<const btBoxShape&>(a), ta);
    if (type_a == BOX_SHAPE_PROXYTYPE && type_b == BOX_SHAPE_PROXYTYPE)
        return boxes_overlap(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
    return convex_overlap(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
}

TriggerOverlapAlgorithm* TriggerOverlapAlgorithm::create(btDispatcher& dispatcher) {
    btCollisionAlgorithmConstructionInfo info(&dispatcher, 1);
    void* memory = dispatcher.allocateCollisionAlgorithm(int(sizeof(TriggerOverlapAlgorithm)));
    // Built in the dispatcher's memory, so it must not be deleted: its destructor is run and the
    // memory goes back to the same dispatcher.
    return new (memory) TriggerOverlapAlgorithm(info);
}

}  // namespace engine::physics
