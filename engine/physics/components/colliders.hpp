#pragma once
// Collider components: the shape, trigger flag, centre and material of one
// collider. A collider rides on the Rigidbody of its own object or of the nearest
// parent (compound body); without one it is static. The object's world (lossy)
// scale scales the shape.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"
#include "engine/physics/collider_desc.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine {

class PhysicsService;
class Rigidbody;

// The name of a MeshCollider's unit primitive; loading checks it is a known one.
struct MeshShapeName {
    std::string name = "hexagon";
};
template <>
struct FieldCodec<MeshShapeName> {
    static void load(const json& j, MeshShapeName& v, LoadContext&);
};

class Collider : public Component {
public:
    // Scene fields: isTrigger (false), center ([0,0,0]), material (a name from
    // assets/physics_materials.json, e.g. "rubberplayer"; empty = "default").
    template <class R>
    static void reflect(R& r) {
        r.field("isTrigger", &Collider::is_trigger_)
            .field("center", &Collider::center_)
            .field("material", &Collider::material_);
    }

    bool is_trigger() const { return is_trigger_; }
    // Switching rebuilds the collider; its pairs end silently.
    void set_trigger(bool on);
    // Offset of the shape in the object's frame (scaled by the object's scale).
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);
    // The physics material's name.
    const std::string& material() const { return material_; }
    void set_material(const std::string& name);
    // The body this collider rides on: own object or nearest parent with a body.
    Rigidbody* attached_rigidbody() const;
    // Point on the collider nearest to p (p itself when inside); uses the world bounds
    // of boxes and exact shapes for spheres.
    Vec3 closest_point(Vec3 p) const;
    // World-space bounds centre and half size (from physics while the collider takes part).
    Vec3 bounds_center() const;
    Vec3 bounds_extents() const;
    // enabling/disabling goes through Component::set_enabled (a disabled collider takes no part in physics)

    // Shape in the collider's own frame before scale; along local Y for capsules and cylinders.
    virtual physics::ShapeDesc shape_desc() const = 0;
    // Extra rotation of the shape inside the object's frame (capsule direction).
    virtual Quat shape_rotation() const { return Quat::identity(); }
    // The object's scale as the shape sees it (a capsule along X measures height on x).
    virtual Vec3 shape_scale(Vec3 lossy) const { return lossy; }
    // Handle while the collider takes part in physics (empty otherwise).
    physics::ColliderId collider_id() const { return id_; }

    void on_enable() override;
    void on_disable() override;

protected:
    // Rebuilds the physics collider after a shape change.
    void shape_changed();

private:
    friend class PhysicsService;
    bool is_trigger_ = false;
    Vec3 center_{};
    std::string material_;

    PhysicsService* service_ = nullptr;  // set while the collider takes part in physics
    physics::ColliderId id_;
    int slot_ = -1;                      // the service's collider record
};

// Box of `size` (full size, [1,1,1]).
class BoxCollider : public Collider {
public:
    template <class R>
    static void reflect(R& r) {
        Collider::reflect(r);
        r.field("size", &BoxCollider::size_);
    }
    Vec3 size() const { return size_; }
    void set_size(Vec3 s);
    physics::ShapeDesc shape_desc() const override;

private:
    Vec3 size_{1, 1, 1};
};

// Sphere of `radius` (0.5).
class SphereCollider : public Collider {
public:
    template <class R>
    static void reflect(R& r) {
        Collider::reflect(r);
        r.field("radius", &SphereCollider::radius_);
    }
    float radius() const { return radius_; }
    void set_radius(float r);
    physics::ShapeDesc shape_desc() const override;

private:
    float radius_ = 0.5f;
};

// Capsule of `radius` (0.5) and total `height` (2) along `direction` (0 = X, 1 = Y, 2 = Z).
class CapsuleCollider : public Collider {
public:
    template <class R>
    static void reflect(R& r) {
        Collider::reflect(r);
        r.field("radius", &CapsuleCollider::radius_)
            .field("height", &CapsuleCollider::height_)
            .field("direction", &CapsuleCollider::direction_);
    }
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    int direction() const { return direction_; }
    void set_direction(int d);
    // Half the world height of the capsule's bounds (distance from centre to the lowest point when upright).
    float bounds_half_height() const;
    physics::ShapeDesc shape_desc() const override;
    Quat shape_rotation() const override;
    Vec3 shape_scale(Vec3 lossy) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Cylinder of `radius` (0.5) and `height` (2) along Y.
class CylinderCollider : public Collider {
public:
    template <class R>
    static void reflect(R& r) {
        Collider::reflect(r);
        r.field("radius", &CylinderCollider::radius_).field("height", &CylinderCollider::height_);
    }
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    physics::ShapeDesc shape_desc() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// A unit primitive scaled by the transform: "hexagon" (flat hexagonal prism, corner
// radius 0.5, height 1), "ramp" (slope rising toward +Z), "wedge" (ridge along Z).
// `convex` (true) uses the hull; false gives a triangle mesh (static colliders only;
// on a body the hull is used).
class MeshCollider : public Collider {
public:
    template <class R>
    static void reflect(R& r) {
        Collider::reflect(r);
        r.field("shape", &MeshCollider::shape_).field("convex", &MeshCollider::convex_);
    }
    const std::string& shape() const { return shape_.name; }
    void set_shape(const std::string& name);
    bool convex() const { return convex_; }
    void set_convex(bool on);
    physics::ShapeDesc shape_desc() const override;

private:
    MeshShapeName shape_;
    bool convex_ = true;
};

}  // namespace engine
