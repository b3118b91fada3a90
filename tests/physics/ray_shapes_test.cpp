// Ray answers of the world against Bullet's own GJK ray cast: the same shapes at
// the same poses in a plain Bullet world, thousands of seeded rays per shape.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/components/unit_shapes.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/shape_builder.hpp"

namespace engine::physics::testing {
namespace {

constexpr int kShapeLayer = 3;
constexpr int kOtherLayer = 4;

ShapeDesc unit_hull(const char* name) {
    UnitMesh m;
    EXPECT_TRUE(unit_mesh(name, m));
    return ShapeDesc::convex_hull(m.vertices);
}

ShapeDesc pebble() {
    // An irregular hull: points scattered on a squashed ball.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<Vec3> points;
    while (points.size() < 24) {
        const Vec3 p{u(rng), u(rng), u(rng)};
        if (p.length() < 0.3f || p.length() > 1) continue;
        points.push_back(Vec3{p.x * 0.6f, p.y * 0.35f, p.z * 0.5f} / p.length());
    }
    return ShapeDesc::convex_hull(points);
}

struct ShapeCase {
    const char* name;
    ShapeDesc shape;
    Vec3 scale{1, 1, 1};
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

std::vector<ShapeCase> shape_cases() {
    return {
        {"box", ShapeDesc::box({0.5f, 0.3f, 0.8f})},
        {"thin_box", ShapeDesc::box({1.0f, 0.015f, 0.7f})},  // margin shrunk by Bullet
        {"sphere", ShapeDesc::sphere(0.45f)},
        {"capsule", ShapeDesc::capsule(0.3f, 1.6f)},
        {"hex_tile", unit_hull("hexagon"), {11.04f, 0.6f, 11.04f}},  // the hex level's floor tile
        {"small_hex", unit_hull("hexagon"), {1.2f, 0.5f, 1.2f}},
        {"ramp", unit_hull("ramp"), {2, 1, 3}},
        {"pebble", pebble()},
        {"cylinder", ShapeDesc::cylinder(0.4f, 1.0f)},  // Bullet's own test
    };
}

// A plain Bullet world holding the same shapes, asked with Bullet's GJK ray cast.
struct Reference {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<BuiltShape> shapes;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // (object, child) -> collider and layer
    std::map<std::pair<const btCollisionObject*, int>, std::pair<ColliderId, int>> owners;

    ~Reference() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    btCollisionShape* shape(const ShapeDesc& d, Vec3 scale) {
        shapes.push_back(build_shape(d, scale));
        return shapes.back().shape.get();
    }

    btCollisionObject* add(btCollisionShape* s, const btTransform& pose) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* o = objects.back().get();
        o->setCollisionShape(s);
        o->setWorldTransform(pose);
        world.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        return o;
    }

    struct Answer {
        bool hit = false;
        ColliderId collider;
        float distance = 0;
        Vec3 normal;
    };

    Answer cast(Vec3 origin, Vec3 dir, float length, uint32_t mask) {
        const btVector3 from = to_bt(origin);
        const btVector3 to = from + to_bt(dir.normalized()) * length;
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Reference& ref;
            uint32_t mask;
            ColliderId hit_collider;
            Callback(const btVector3& f, const btVector3& t, Reference& r, uint32_t m)
                : ClosestRayResultCallback(f, t), ref(r), mask(m) {
                m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world_normal) override {
                const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
                const auto it = ref.owners.find({r.m_collisionObject, child});
                if (it == ref.owners.end() || !((mask >> it->second.second) & 1u)) return m_closestHitFraction;
                hit_collider = it->second.first;
                return ClosestRayResultCallback::addSingleResult(r, world_normal);
            }
        } cb(from, to, *this, mask);
        world.rayTest(from, to, cb);
        Answer a;
        if (!cb.hasHit()) return a;
        a.hit = true;
        a.collider = cb.hit_collider;
        a.distance = cb.m_closestHitFraction * length;
        a.normal = to_engine(cb.m_hitNormalWorld.normalized());
        return a;
    }
};

// One shape case placed twice: alone as a static collider, and as the first of two
// solid colliders of a kinematic body (a compound), its neighbour on another layer.
struct Scene {
    PhysicsWorld world{0.02f};
    Reference ref;
    ColliderId alone, child, neighbour;
    Vec3 alone_pos, child_pos;
    Quat alone_rot, child_rot;
    float size = 1;

    explicit Scene(const ShapeCase& c) {
        alone_pos = {3, 1.5f, -2};
        alone_rot = Quat::euler(17, 35, -8).normalized();
        ColliderDesc d;
        d.shape = c.shape;
        d.scale = c.scale;
        d.position = alone_pos;
        d.rotation = alone_rot;
        d.layer = kShapeLayer;
        alone = world.add_collider(d);
        EXPECT_TRUE(alone.valid());
        ref.owners[{ref.add(ref.shape(c.shape, c.scale), to_bt(alone_pos, alone_rot)), -1}] = {alone, kShapeLayer};

        BodyDesc b;
        b.kinematic = true;
        b.use_gravity = false;
        b.position = {-40, 0.5f, 25};
        b.rotation = Quat::euler(-25, 70, 12).normalized();
        const BodyId body = world.create_body(b);
        const Vec3 offset{0.3f, -0.2f, 0.1f};
        const Quat turn = Quat::euler(40, -10, 5).normalized();
        d.body = body;
        d.position = offset;
        d.rotation = turn;
        child = world.add_collider(d);
        ColliderDesc n;
        n.body = body;
        n.shape = ShapeDesc::box({0.3f, 0.3f, 0.3f});
        n.position = {0, 1.5f + c.scale.y, 0};
        n.layer = kOtherLayer;
        neighbour = world.add_collider(n);
        EXPECT_TRUE(child.valid() && neighbour.valid());

        auto compound = std::make_unique<btCompoundShape>(false, 2);
        compound->addChildShape(to_bt(offset, turn), ref.shape(c.shape, c.scale));
        compound->addChildShape(to_bt(n.position, Quat{}), ref.shape(n.shape, {1, 1, 1}));
        btCollisionObject* o = ref.add(compound.get(), to_bt(b.position, b.rotation));
        ref.compounds.push_back(std::move(compound));
        ref.owners[{o, 0}] = {child, kShapeLayer};
        ref.owners[{o, 1}] = {neighbour, kOtherLayer};
        child_pos = world.collider_bounds(child).centre();
        child_rot = b.rotation * turn;

        const Bounds bounds = world.collider_bounds(alone);
        size = std::max({bounds.extents().x, bounds.extents().y, bounds.extents().z});
    }
};

// Seeded rays around one collider: random ones, rays aimed at corners, rays
// along the shape's own axes, and from every hit found, rays grazing it, starting
// just inside or outside it, and nearly zero-length ones.
struct Ray {
    Vec3 origin, dir;
    float length;
    uint32_t mask;
    const char* kind;
};

std::vector<Ray> rays_around(const PhysicsWorld& world, ColliderId target, Quat rotation,
                             const std::vector<Vec3>& corners, unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1), u01(0, 1);
    const Bounds b = world.collider_bounds(target);
    const Vec3 c = b.centre(), e = b.extents();
    const float size = std::max({e.x, e.y, e.z});
    auto unit = [&] {
        for (;;) {
            const Vec3 v{u(rng), u(rng), u(rng)};
            if (v.length() > 0.1f && v.length() <= 1) return v.normalized();
        }
    };
    const uint32_t all = (1u << kShapeLayer) | (1u << kOtherLayer);
    std::vector<Ray> out;
    while (int(out.size()) < count) {
        const uint32_t mask = u01(rng) < 0.7f ? all : (1u << kShapeLayer);
        const int kind = int(u01(rng) * 4);
        if (kind == 0) {
            const Vec3 o = c + Vec3{u(rng) * e.x, u(rng) * e.y, u(rng) * e.z} * 1.6f;
            out.push_back({o, unit(), (0.05f + 3 * u01(rng)) * size, mask, "random"});
        } else if (kind == 1 && !corners.empty()) {
            const Vec3 corner = corners[size_t(u01(rng) * float(corners.size())) % corners.size()];
            const Vec3 t = corner + unit() * (0.06f * u01(rng));
            const Vec3 d = unit();
            const float back = (0.1f + u01(rng)) * size;
            out.push_back({t - d * back, d, back * (1 + u01(rng)), mask, "corner"});
        } else if (kind == 2) {
            static const Vec3 axes[] = {Vec3::right(), Vec3::up(), Vec3::forward()};
            const Vec3 axis = rotation * axes[int(u01(rng) * 3) % 3] * (u01(rng) < 0.5f ? 1.0f : -1.0f);
            const Vec3 o = c + Vec3{u(rng) * e.x, u(rng) * e.y, u(rng) * e.z} * 1.2f - axis * size * 1.5f;
            out.push_back({o, axis, 3 * size, mask, "axis"});
        } else {
            // Derived from a hit: grazing, from inside or just outside, tiny.
            const Vec3 o = c + unit() * (2.5f * size);
            const Vec3 d = (c + Vec3{u(rng) * e.x, u(rng) * e.y, u(rng) * e.z} * 0.8f - o).normalized();
            const auto h = world.raycast(o, d, 5 * size, 1u << kShapeLayer);
            if (!h) continue;
            const Vec3 tangent = cross(h->normal, unit()).normalized();
            const float off = u(rng) * 0.003f;
            switch (int(u01(rng) * 4)) {
                case 0:
                    out.push_back({h->point + h->normal * off - tangent * size,
                                   (tangent + h->normal * (u(rng) * 0.01f)).normalized(), 2 * size, mask,
                                   "grazing"});
                    break;
                case 1:
                    out.push_back({h->point - h->normal * (u01(rng) * 0.08f), unit(), size, mask, "inside"});
                    break;
                case 2:
                    out.push_back({h->point + h->normal * (u01(rng) * 0.002f), unit(), 0.5f * size, mask,
                                   "skin"});
                    break;
                default:
                    out.push_back({h->point + h->normal * (u01(rng) * 0.01f), -h->normal,
                                   u01(rng) * 0.01f + 1e-5f, mask, "tiny"});
                    break;
            }
        }
    }
    return out;
}

// Local corners of boxes and hulls, in world space.
std::vector<Vec3> corners_of(const ShapeCase& c, Vec3 pos, Quat rot) {
    std::vector<Vec3> local;
    if (c.shape.type == ShapeType::Box) {
        const Vec3 h = scale(c.shape.half_extents, c.scale);
        for (int i = 0; i < 8; ++i)
            local.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    } else if (c.shape.type == ShapeType::ConvexHull) {
        for (Vec3 p : c.shape.points) local.push_back(scale(p, c.scale));
    }
    std::vector<Vec3> out;
    for (Vec3 p : local) out.push_back(pos + rot * p);
    return out;
}

class RayShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RayShapes, AgreeWithBulletsGjkCast) {
    const ShapeCase& c = GetParam();
    Scene s(c);
    struct Target {
        ColliderId id;
        Vec3 pos;
        Quat rot;
        unsigned seed;
    };
    int compared = 0, hits = 0, knife_edges = 0;
    std::map<std::string, int> misfits;
    std::ostringstream first;
    std::vector<Target> targets{{s.alone, s.alone_pos, s.alone_rot, 11u}};
    // Shapes left to Bullet are compared alone only: a compound child's pose differs
    // from the reference's by float rounding, and Bullet's cast on those shapes
    // answers such a difference with another graze now and then.
    if (c.shape.type != ShapeType::Cylinder) targets.push_back({s.child, s.child_pos, s.child_rot, 23u});
    for (const Target& t : targets) {
        const std::vector<Vec3> corners =
            t.id == s.alone ? corners_of(c, t.pos, t.rot) : std::vector<Vec3>{};
        for (const Ray& r : rays_around(s.world, t.id, t.rot, corners, t.seed, 3000)) {
            const auto got = s.world.raycast(r.origin, r.dir, r.length, r.mask);
            const Reference::Answer want = s.ref.cast(r.origin, r.dir, r.length, r.mask);
            ++compared;
            if (got) ++hits;
            const float tolerance = 1e-4f * std::max(1.0f, s.size);
            auto differs = [&](const Reference::Answer& w) -> std::string {
                if (bool(got) != w.hit) return "hit";
                if (!got) return {};
                if (got->collider != w.collider) return "collider";
                // Along a grazing ray Bullet's stop anywhere inside its 1 mm skin
                // moves the distance a lot: there compare across the surface.
                const float across = std::fabs(dot(r.dir.normalized(), got->normal));
                const float apart = std::fabs(got->distance - w.distance);
                if (apart > tolerance && !(across < 0.1f && apart * across < 1e-3f)) return "distance";
                if (dot(got->normal, w.normal) < 1 - 1e-4f || std::fabs(got->normal.length() - 1) > 1e-4f)
                    return "normal";
                if ((got->point - (r.origin + r.dir.normalized() * got->distance)).length() > tolerance)
                    return "point";
                return {};
            };
            const std::string why = differs(want);
            if (why.empty()) continue;
            // Knife edges (a ray along a face from inside the margin, a graze right at
            // the cast's 1 mm skin) where Bullet disagrees with itself when the ray
            // moves by a hair: either answer is Bullet's, count them apart.
            bool knife_edge = false;
            for (int k = 0; k < 12 && !knife_edge; ++k) {
                const float hair = 2e-5f * std::max(1.0f, s.size);
                const Vec3 o = r.origin + Vec3{float((k & 1) * 2 - 1), float(((k >> 1) & 1) * 2 - 1),
                                               float(k % 3 - 1)} * hair;
                const Vec3 d = (r.dir.normalized() + Vec3{float(k % 3 - 1), float((k & 1) * 2 - 1),
                                                          float(((k >> 2) & 1) * 2 - 1)} * 1e-5f).normalized();
                // Our answer for the nudged ray against Bullet's for the nudged ray
                // would change both; compare ours with Bullet's nudged answer instead.
                knife_edge = differs(s.ref.cast(o, d, r.length, r.mask)).empty();
            }
            if (knife_edge) {
                ++knife_edges;
                continue;
            }
            const std::string key = why + "/" + r.kind;
            if (misfits[key]++ == 0 && first.tellp() < 3000) {
                first << key << ": from (" << r.origin.x << "," << r.origin.y << "," << r.origin.z << ") dir ("
                      << r.dir.x << "," << r.dir.y << "," << r.dir.z << ") len " << r.length << " got "
                      << (got ? got->distance : -1.0f) << " want " << (want.hit ? want.distance : -1.0f);
                if (got && want.hit)
                    first << " n " << got->normal.x << "," << got->normal.y << "," << got->normal.z << " vs "
                          << want.normal.x << "," << want.normal.y << "," << want.normal.z;
                first << "\n";
            }
        }
    }
    int total_misfits = 0;
    std::ostringstream summary;
    for (const auto& [key, n] : misfits) {
        total_misfits += n;
        summary << key << "=" << n << " ";
    }
    // Enough hits that the comparison means something.
    EXPECT_GT(hits, compared / 5) << c.name;
    EXPECT_LT(knife_edges, compared / 50) << c.name;
    // Thin boxes keep a margin of a few millimetres, and near their rims Bullet's
    // normal drifts a few degrees off the face: a handful in a thousand rays.
    EXPECT_LE(total_misfits, compared / 1000) << c.name << " of " << compared << ": " << summary.str() << "\n" << first.str();
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayShapes, ::testing::ValuesIn(shape_cases()),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine::physics::testing
