/*
 * Turns a ShapeDesc and its owner's scale into a Bullet shape. The named constructors fill only
 * the fields their type uses; build_shape switches on that type, sizes the simple shapes itself
 * and hands point data to make_hull or make_mesh. An unusable description gives a null shape
 * rather than an error, so test the pointer before using it. A mesh result also carries its
 * triangle data, which has to live as long as the shape.
 */
#include "engine/physics/shape_builder.hpp"

#include <LinearMath/btGeometryUtil.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.hpp"

namespace engine::physics {

ShapeDesc ShapeDesc::box(Vec3 half_extents) {
    ShapeDesc d;
    d.type = ShapeType::Box;
    d.half_extents = half_extents;
    return d;
}

ShapeDesc ShapeDesc::sphere(float radius) {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.radius = radius;
    return d;
}

ShapeDesc ShapeDesc::capsule(float radius, float height) {
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    return d;
}

ShapeDesc ShapeDesc::cylinder(float radius, float height) {
    ShapeDesc d;
    d.type = ShapeType::Cylinder;
    d.radius = radius;
    d.height = height;
    return d;
}

ShapeDesc ShapeDesc::convex_hull(std::vector<Vec3> points) {
    ShapeDesc d;
    d.type = ShapeType::ConvexHull;
    d.points = std::move(points);
    return d;
}

ShapeDesc ShapeDesc::triangle_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    ShapeDesc d;
    d.type = ShapeType::TriangleMesh;
    d.points = std::move(vertices);
    d.indices = std::move(indices);
    return d;
}

namespace {

// Equals the margin a new btConvexHullShape starts with, which make_hull leaves in place after
// shrinking. If the two differed, the surface would miss the given points by the difference.
constexpr float kDefaultMargin = 0.04f;

// Bullet inflates hulls by their margin; pulling the faces in by the margin keeps
// the collision surface on the given points (ramps and tiles sit flush).
std::unique_ptr<btCollisionShape> make_hull(const std::vector<Vec3>& points, Vec3 scale) {
    btAlignedObjectArray<btVector3> vertices;
    for (Vec3 p : points) vertices.push_back(to_bt(engine::scale(p, scale)));
    if (vertices.size() < 4) return nullptr;

    btAlignedObjectArray<btVector3> planes;
    btGeometryUtil::getPlaneEquationsFromVertices(vertices, planes);
    btAlignedObjectArray<btVector3> shrunk_planes;
    for (int i = 0; i < planes.size(); ++i) {
        btVector3 plane = planes[i];
        // A point is inside when n.x + d <= 0, so raising d moves the face inward. A cube face at
        // 0.5 goes from d = -0.5 to -0.46, and the 0.04 margin brings the surface back to 0.5.
        plane[3] += kDefaultMargin;
        shrunk_planes.push_back(plane);
    }
    btAlignedObjectArray<btVector3> shrunk;
    btGeometryUtil::getVerticesFromPlaneEquations(shrunk_planes, shrunk);

    auto hull = std::make_unique<btConvexHullShape>();
    // In a slab 0.04 thick the two faces are pushed past each other, so no corner satisfies every
    // plane and the list comes back empty.
    if (shrunk.size() >= 4) {
        for (int i = 0; i < shrunk.size(); ++i) hull->addPoint(shrunk[i], false);
    } else {
        // Too thin to shrink: keep the points and a hairline margin.
        for (int i = 0; i < vertices.size(); ++i) hull->addPoint(vertices[i], false);
        hull->setMargin(0.001f);
    }
    // addPoint was told not to update the bounds, so they are computed once here, after the points
    // and the margin are final.
    hull->recalcLocalAabb();
    return hull;
}

BuiltShape make_mesh(const ShapeDesc& d, Vec3 scale) {
    BuiltShape out;
    if (d.indices.size() < 3 || d.indices.size() % 3 != 0) return out;
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        // One index out of range rejects the whole mesh: out is still empty here, so the shape
        // stays null.
        if (a >= d.points.size() || b >= d.points.size() || c >= d.points.size()) return out;
        mesh->addTriangle(to_bt(engine::scale(d.points[a], scale)),
                          to_bt(engine::scale(d.points[b], scale)),
                          to_bt(engine::scale(d.points[c], scale)));
    }
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
    return out;
}

}  // namespace

BuiltShape build_shape(const ShapeDesc& d, Vec3 scale) {
    const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const float radial = std::max(s.x, s.z);
    BuiltShape out;
    switch (d.type) {
        case ShapeType::Box: {
            const Vec3 h = engine::scale(d.half_extents, s);
            if (h.x <= 0 || h.y <= 0 || h.z <= 0) return out;
            // Bullet shrinks the margin of thin boxes itself (setSafeMargin).
            out.shape = std::make_unique<btBoxShape>(to_bt(h));
            break;
        }
        case ShapeType::Sphere: {
            const float r = d.radius * std::max({s.x, s.y, s.z});
            if (r <= 0) return out;
            out.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeType::Capsule: {
            const float r = d.radius * radial;
            const float h = d.height * s.y;
            if (r <= 0) return out;
            // Bullet's capsule height runs between the end-ball centres. Radius 0.5 and height 2
            // at scale (2, 3, 1) give r = 1 and h = 6, leaving 4; a height below 2r leaves 0, a
            // plain ball.
            out.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
            break;
        }
        case ShapeType::Cylinder: {
            const float r = d.radius * radial;
            const float half_h = d.height * s.y * 0.5f;
            if (r <= 0 || half_h <= 0) return out;
            out.shape = std::make_unique<btCylinderShape>(btVector3(r, half_h, r));
            break;
        }
        case ShapeType::ConvexHull:
            out.shape = make_hull(d.points, s);
            break;
        case ShapeType::TriangleMesh:
            return make_mesh(d, s);
    }
    return out;
}

float inner_radius(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Works from the bounding box at the identity pose: half extents (0.5, 1, 2) give 0.8 * 0.5 =
    // 0.4. The floor of 0.01 keeps the result above zero.
    return std::max(0.01f, 0.8f * std::min({half.x(), half.y(), half.z()}));
}

}  // namespace engine::physics
