#include "engine/physics/ray_shapes.hpp"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::physics {

namespace {

// Bullet's GJK ray cast: it stops stepping this close to the surface, and gives
// up after this many steps.
constexpr btScalar kContactDistance = 0.001f;
constexpr int kMaxSteps = 32;
// |cos| between the ray and a touched face's normal below which the ray runs
// along the face (Bullet's normals there are off by about this much).
constexpr btScalar kAlongFace = 1e-4f;

// Hulls with more faces than this go to Bullet (the engine's have a handful).
constexpr int kMaxHullFaces = 64;

// Distance from a point (shape space) to the swept shape, and the unit direction
// from the core's closest point to it. False when the point is inside the core.
struct SweptDistance {
    btScalar distance;
    btVector3 normal;
};

inline ShapeRay touch(btScalar lambda, const btVector3& normal, const btTransform& pose,
                      ShapeRayHit& hit) {
    hit.fraction = lambda;
    hit.normal = (pose.getBasis() * normal).normalized();
    return ShapeRay::Hit;
}

// Bullet's conservative advancement along the ray, with an exact distance.
template <class Distance>
ShapeRay advance(const Distance& distance_at, const btTransform& pose, const btVector3& from,
                 const btVector3& to, ShapeRayHit& hit) {
    const btVector3 a = pose.invXform(from);
    const btVector3 b = pose.invXform(to);
    const btVector3 r = b - a;
    SweptDistance d;
    // From inside the core GJK's answer is whatever its simplex ends on (mostly a
    // miss, sometimes a hit at 0 near the core's surface): leave those to Bullet.
    if (!distance_at(a, d)) return ShapeRay::Unsupported;
    btScalar lambda = 0, last = 0;
    int steps = 0;
    while (d.distance > kContactDistance) {
        if (++steps > kMaxSteps) return ShapeRay::Miss;
        lambda -= d.distance / r.dot(d.normal);
        // Past the end, turned away, or stuck: no hit (the negated forms also
        // catch the NaN of a step along a face).
        if (!(lambda <= 1) || !(lambda >= 0) || lambda <= last) return ShapeRay::Miss;
        last = lambda;
        btVector3 p;
        p.setInterpolate3(a, b, lambda);
        if (!distance_at(p, d)) return ShapeRay::Miss;
        // A step that lands just past the surface (exactly onto a flat face, give
        // or take rounding) is a hit as it stands.
        if (d.distance < 0) return touch(lambda, d.normal, pose, hit);
    }
    // Touching a face the ray runs along (a vertical ray just beside a wall): hit
    // or miss is the sign of Bullet's rounding, so let Bullet say it.
    const btScalar along = d.normal.dot(r);
    if (std::fabs(along) <= kAlongFace * r.length()) return ShapeRay::Unsupported;
    if (along > 0) return ShapeRay::Miss;  // touching, but leaving
    return touch(lambda, d.normal, pose, hit);
}

// --- cores ----------------------------------------------------------------------

// Distance from p to the core point c (shape space), minus the margin.
inline bool from_core_point(const btVector3& p, const btVector3& c, btScalar margin,
                            SweptDistance& out) {
    const btVector3 d = p - c;
    const btScalar len2 = d.length2();
    if (!(len2 > 0)) return false;
    const btScalar len = btSqrt(len2);
    out.distance = len - margin;
    out.normal = d / len;
    return true;
}

struct SphereCore {
    btScalar radius;
    bool operator()(const btVector3& p, SweptDistance& out) const {
        return from_core_point(p, btVector3(0, 0, 0), radius, out);
    }
};

struct SegmentCore {
    int axis;
    btScalar half_height;
    btScalar radius;
    bool operator()(const btVector3& p, SweptDistance& out) const {
        btVector3 c(0, 0, 0);
        c[axis] = btClamped(p[axis], -half_height, half_height);
        return from_core_point(p, c, radius, out);
    }
};

struct BoxCore {
    btVector3 half;  // without the margin
    btScalar margin;
    bool operator()(const btVector3& p, SweptDistance& out) const {
        if (std::fabs(p.x()) <= half.x() && std::fabs(p.y()) <= half.y() &&
            std::fabs(p.z()) <= half.z())
            return false;
        const btVector3 c(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                          btClamped(p.z(), -half.z(), half.z()));
        return from_core_point(p, c, margin, out);
    }
};

// A hull's faces (outward planes) and edges, worked out once per shape.
struct HullFaces {
    // What the faces were built from, to notice a different hull at the same address.
    std::vector<btVector3> points;
    btVector3 scaling{1, 1, 1};
    bool usable = false;

    struct Edge {
        btVector3 from, to;
        int face_a, face_b;
    };
    std::vector<btVector3> normals;
    std::vector<btScalar> offsets;  // n . x <= offset inside
    std::vector<btScalar> cosines;  // normals[i] . normals[j], row-major
    std::vector<Edge> edges;
    btScalar tolerance = 0;

    bool same_source(const btConvexHullShape& hull) const {
        const int n = hull.getNumPoints();
        if (size_t(n) != points.size() || !(hull.getLocalScaling() == scaling)) return false;
        const btVector3* p = hull.getUnscaledPoints();
        for (int i = 0; i < n; ++i)
            if (!(p[i] == points[size_t(i)])) return false;
        return true;
    }

    void build(const btConvexHullShape& hull) {
        const int n = hull.getNumPoints();
        points.assign(hull.getUnscaledPoints(), hull.getUnscaledPoints() + n);
        scaling = hull.getLocalScaling();
        usable = false;
        normals.clear();
        offsets.clear();
        cosines.clear();
        edges.clear();
        if (n < 4) return;

        std::vector<btVector3> scaled(static_cast<size_t>(n));
        btScalar extent = 0;
        for (int i = 0; i < n; ++i) {
            scaled[size_t(i)] = hull.getScaledPoint(i);
            const btVector3 a = scaled[size_t(i)].absolute();
            extent = std::max({extent, a.x(), a.y(), a.z()});
        }
        tolerance = 1e-5f * (1 + extent);

        btConvexHullComputer computer;
        computer.compute(&scaled[0].x(), int(sizeof(btVector3)), n, 0, 0);
        const int faces = computer.faces.size();
        if (faces < 4 || faces > kMaxHullFaces) return;
        // Exact input points rather than the computer's rounded copies.
        auto vertex = [&](int v) { return scaled[size_t(computer.original_vertex_index[v])]; };

        btVector3 centre(0, 0, 0);
        for (int v = 0; v < computer.vertices.size(); ++v) centre += vertex(v);
        centre /= btScalar(computer.vertices.size());

        // Face of every directed edge, then the planes.
        std::vector<int> face_of_edge(size_t(computer.edges.size()), -1);
        for (int f = 0; f < faces; ++f) {
            const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
            const btConvexHullComputer::Edge* e = first;
            btVector3 normal(0, 0, 0), mid(0, 0, 0);
            int count = 0;
            do {
                face_of_edge[size_t(e - &computer.edges[0])] = f;
                const btVector3 p = vertex(e->getSourceVertex());
                const btVector3 q = vertex(e->getTargetVertex());
                normal += p.cross(q);  // Newell: twice the area vector
                mid += p;
                ++count;
                e = e->getNextEdgeOfFace();
            } while (e != first && count <= computer.edges.size());
            mid /= btScalar(count);
            if (normal.length2() <= 0) return;
            normal.normalize();
            if (normal.dot(mid - centre) < 0) normal = -normal;
            btScalar offset = -std::numeric_limits<btScalar>::max();
            // The plane through the face's farthest vertex keeps every point inside.
            e = first;
            int walked = 0;
            do {
                offset = std::max(offset, normal.dot(vertex(e->getTargetVertex())));
                e = e->getNextEdgeOfFace();
            } while (e != first && ++walked <= computer.edges.size());
            normals.push_back(normal);
            offsets.push_back(offset);
        }
        for (int i = 0; i < computer.edges.size(); ++i) {
            const btConvexHullComputer::Edge& e = computer.edges[i];
            const int rev = int(e.getReverseEdge() - &computer.edges[0]);
            if (rev < i) continue;  // each undirected edge once
            const int fa = face_of_edge[size_t(i)], fb = face_of_edge[size_t(rev)];
            if (fa < 0 || fb < 0) return;
            edges.push_back({vertex(e.getSourceVertex()), vertex(e.getTargetVertex()), fa, fb});
        }
        cosines.resize(size_t(faces) * size_t(faces));
        for (int i = 0; i < faces; ++i)
            for (int j = 0; j < faces; ++j)
                cosines[size_t(i * faces + j)] = normals[size_t(i)].dot(normals[size_t(j)]);
        usable = true;
    }
};

struct HullCore {
    const HullFaces& faces;
    btScalar margin;
    bool operator()(const btVector3& p, SweptDistance& out) const {
        const int n = int(faces.normals.size());
        btScalar s[kMaxHullFaces];
        bool outside = false;
        for (int i = 0; i < n; ++i) {
            s[i] = faces.normals[size_t(i)].dot(p) - faces.offsets[size_t(i)];
            outside |= s[i] > 0;
        }
        if (!outside) return false;
        // A face in front of p whose plane holds p's foot inside the hull: the foot
        // is the nearest core point.
        for (int i = 0; i < n; ++i) {
            if (!(s[i] > 0)) continue;
            const btScalar* cos_i = &faces.cosines[size_t(i * n)];
            bool inside = true;
            for (int j = 0; j < n && inside; ++j) inside = s[j] - s[i] * cos_i[j] <= faces.tolerance;
            if (inside) {
                out.distance = s[i] - margin;
                out.normal = faces.normals[size_t(i)];
                return true;
            }
        }
        // Otherwise an edge (or corner) of a face in front of p.
        btScalar best = std::numeric_limits<btScalar>::max();
        btVector3 nearest(0, 0, 0);
        for (const HullFaces::Edge& e : faces.edges) {
            if (!(s[e.face_a] > 0) && !(s[e.face_b] > 0)) continue;
            const btVector3 ab = e.to - e.from;
            const btScalar len2 = ab.length2();
            const btScalar t = len2 > 0 ? btClamped((p - e.from).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
            const btVector3 c = e.from + ab * t;
            const btScalar d2 = (p - c).length2();
            if (d2 < best) {
                best = d2;
                nearest = c;
            }
        }
        if (best == std::numeric_limits<btScalar>::max()) return false;
        return from_core_point(p, nearest, margin, out);
    }
};

// Faces of the hulls seen so far, per thread (queries may run on several).
const HullFaces* faces_of(const btConvexHullShape& hull) {
    thread_local std::unordered_map<const btConvexHullShape*, std::unique_ptr<HullFaces>> cache;
    auto& slot = cache[&hull];
    if (!slot) {
        // Shapes come and go with levels; forget old ones now and then.
        if (cache.size() > 4096) {
            cache.clear();
            return faces_of(hull);
        }
        slot = std::make_unique<HullFaces>();
        slot->build(hull);
    } else if (!slot->same_source(hull)) {
        slot->build(hull);
    }
    return slot->usable ? slot.get() : nullptr;
}

}  // namespace

ShapeRay ray_test_shape(const btCollisionShape& shape, const btTransform& pose,
                        const btVector3& from, const btVector3& to, ShapeRayHit& hit) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            return advance(SphereCore{sphere.getRadius()}, pose, from, to, hit);
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return advance(SegmentCore{capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getMargin()},
                           pose, from, to, hit);
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            return advance(BoxCore{box.getHalfExtentsWithoutMargin(), box.getMargin()}, pose, from,
                           to, hit);
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            const auto& hull = static_cast<const btConvexHullShape&>(shape);
            const HullFaces* faces = faces_of(hull);
            if (!faces) return ShapeRay::Unsupported;
            return advance(HullCore{*faces, hull.getMargin()}, pose, from, to, hit);
        }
        default:
            return ShapeRay::Unsupported;
    }
}

}  // namespace engine::physics
