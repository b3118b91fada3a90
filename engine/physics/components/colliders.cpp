/*
 * Links collider components to the physics service and turns their authored sizes into shape
 * descriptions. Enabling a component hands it to the service; the setters store a value and call
 * shape_changed, which asks for a rebuild only while a service is attached. Shape classes describe
 * themselves unscaled through shape_desc, and the capsule also supplies a rotation and a reordered
 * scale because its shape runs along local Y. Bounds come from the physics world while attached
 * and are otherwise worked out from the same description.
 */
#include "engine/physics/components/colliders.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/unit_shapes.hpp"
#include "engine/physics/physics_service.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void FieldCodec<MeshShapeName>::load(const json& j, MeshShapeName& v, LoadContext&) {
    if (!j.is_string()) throw LoadError("expected a shape name");
    std::string name = j.get<std::string>();
    // Checked at load time, so a misspelt name fails here with a message, whereas
    // MeshCollider::shape_desc falls back to the hexagon for a name it cannot find.
    if (!physics::is_unit_mesh(name)) throw LoadError("unknown mesh shape '" + name + "' (hexagon, ramp or wedge)");
    v.name = name;
}

// --- Collider ---------------------------------------------------------------

void Collider::on_enable() {
    if (auto* s = world().service<PhysicsService>()) s->add_collider(*this);
}
void Collider::on_disable() {
    if (service_) service_->remove_collider(*this);
}

void Collider::shape_changed() {
    if (service_) service_->rebuild_collider(*this);
}

void Collider::set_trigger(bool on) {
    // Setting the same value again must not cost a rebuild.
    if (is_trigger_ == on) return;
    is_trigger_ = on;
    shape_changed();
}
void Collider::set_center(Vec3 c) {
    center_ = c;
    shape_changed();
}
void Collider::set_material(const std::string& name) {
    material_ = name;
    shape_changed();
}

Rigidbody* Collider::attached_rigidbody() const { return game_object().get_component_in_parent<Rigidbody>(); }

Vec3 Collider::bounds_center() const {
    if (service_) return service_->physics_world().collider_bounds(id_).centre();
    Vec3 s = transform().lossy_scale();
    // The offset is scaled first and rotated second: a center of 1 along X at scale 2 ends up 2
    // units along the object's own X axis.
    return transform().position() + transform().rotation() * Vec3{center_.x * s.x, center_.y * s.y, center_.z * s.z};
}

Vec3 Collider::bounds_extents() const {
    if (service_) return service_->physics_world().collider_bounds(id_).extents();
    // Not in physics: the box around the scaled shape's own bounds, ignoring rotation.
    physics::ShapeDesc d = shape_desc();
    // shape_scale reorders the factors into the shape's own frame, and the absolute values keep a
    // mirrored scale from producing negative extents.
    Vec3 s = shape_scale(transform().lossy_scale());
    s = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    float rs = std::max({s.x, s.y, s.z});
    switch (d.type) {
        case physics::ShapeType::Box: return {d.half_extents.x * s.x, d.half_extents.y * s.y, d.half_extents.z * s.z};
        case physics::ShapeType::Sphere: return Vec3::one() * (d.radius * rs);
        case physics::ShapeType::Capsule:
        case physics::ShapeType::Cylinder: {
            // Worked out with the axis along Y, and never shorter than the radius: radius 0.5 and
            // height 2 at scale 1 give (0.5, 1, 0.5).
            Vec3 e{d.radius * rs, std::max(d.height * 0.5f * s.y, d.radius * rs), d.radius * rs};
            Vec3 r = shape_rotation() * Vec3{0, 1, 0};
            // r shows where the shape's Y axis points after its quarter turn. Its components are
            // close to 0 or 1, so 0.5 separates them despite rounding; for a capsule along X the
            // example above becomes (1, 0.5, 0.5).
            if (std::abs(r.x) > 0.5f) return {e.y, e.x, e.z};
            if (std::abs(r.z) > 0.5f) return {e.x, e.z, e.y};
            return e;
        }
        // Hulls and meshes are taken to span one unit per axis, so a scale of 3 gives an extent of
        // 1.5.
        default: return s * 0.5f;
    }
}

Vec3 Collider::closest_point(Vec3 p) const {
    physics::ShapeDesc d = shape_desc();
    Vec3 c = bounds_center();
    if (d.type == physics::ShapeType::Sphere) {
        Vec3 s = transform().lossy_scale();
        float r = d.radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        Vec3 off = p - c;
        float len = off.length();
        // A point inside is returned unchanged, which also avoids dividing by zero at the centre.
        // With r = 0.5 and a point 2 away, the offset is multiplied by 0.25.
        return len <= r ? p : c + off * (r / len);
    }
    if (d.type == physics::ShapeType::Box) {
        // Exact for boxes: clamp in the box's own frame.
        Quat q = transform().rotation();
        Vec3 s = transform().lossy_scale();
        Vec3 h{d.half_extents.x * std::abs(s.x), d.half_extents.y * std::abs(s.y), d.half_extents.z * std::abs(s.z)};
        Vec3 l = q.inverse() * (p - c);
        // With half extents of 1, the local point (3, 0.5, 0) becomes (1, 0.5, 0); a point inside
        // the box stays where it is.
        l = {std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
        return c + q * l;
    }
    // Other shapes are approximated by their axis-aligned bounds, so the result can lie off the
    // real surface.
    Vec3 e = bounds_extents();
    return {std::clamp(p.x, c.x - e.x, c.x + e.x), std::clamp(p.y, c.y - e.y, c.y + e.y),
            std::clamp(p.z, c.z - e.z, c.z + e.z)};
}

// --- shapes -------------------------------------------------------------------

void BoxCollider::set_size(Vec3 s) {
    size_ = s;
    shape_changed();
}
physics::ShapeDesc BoxCollider::shape_desc() const {
    return physics::ShapeDesc::box_size({std::abs(size_.x), std::abs(size_.y), std::abs(size_.z)});
}

void SphereCollider::set_radius(float r) {
    radius_ = r;
    shape_changed();
}
physics::ShapeDesc SphereCollider::shape_desc() const { return physics::ShapeDesc::sphere(std::abs(radius_)); }

void CapsuleCollider::set_radius(float r) {
    radius_ = r;
    shape_changed();
}
void CapsuleCollider::set_height(float h) {
    height_ = h;
    shape_changed();
}
void CapsuleCollider::set_direction(int d) {
    // Later code tests only for 0 and 2 and treats the rest as Y, so an out-of-range value is
    // pulled to the nearest axis: 5 becomes 2.
    direction_ = std::clamp(d, 0, 2);
    shape_changed();
}
physics::ShapeDesc CapsuleCollider::shape_desc() const {
    float r = std::abs(radius_);
    // The height includes both caps, so it cannot be less than twice the radius: radius 1 with
    // height 1 becomes height 2, which is a sphere.
    return physics::ShapeDesc::capsule(r, std::max(std::abs(height_), 2 * r));
}
Quat CapsuleCollider::shape_rotation() const {
    if (direction_ == 0) return Quat::euler(0, 0, 90);  // local Y onto X
    if (direction_ == 2) return Quat::euler(90, 0, 0);  // local Y onto Z
    return Quat::identity();
}
// Must match shape_rotation: with the capsule lying along X, the object's X scale has to stretch
// the shape's Y, so (3, 1, 1) becomes (1, 3, 1).
Vec3 CapsuleCollider::shape_scale(Vec3 s) const {
    if (direction_ == 0) return {s.y, s.x, s.z};
    if (direction_ == 2) return {s.x, s.z, s.y};
    return s;
}
// This is the extent along Y of the bounds, not half of height_, so it differs for a capsule that
// lies on its side.
float CapsuleCollider::bounds_half_height() const { return bounds_extents().y; }

void CylinderCollider::set_radius(float r) {
    radius_ = r;
    shape_changed();
}
void CylinderCollider::set_height(float h) {
    height_ = h;
    shape_changed();
}
physics::ShapeDesc CylinderCollider::shape_desc() const {
    return physics::ShapeDesc::cylinder(std::abs(radius_), std::abs(height_));
}

void MeshCollider::set_shape(const std::string& name) {
    shape_.name = name;
    shape_changed();
}
void MeshCollider::set_convex(bool on) {
    convex_ = on;
    shape_changed();
}
physics::ShapeDesc MeshCollider::shape_desc() const {
    physics::UnitMesh m;
    if (!physics::unit_mesh(shape_.name, m)) physics::unit_mesh("hexagon", m);
    // Only the convex form can go on a body; PhysicsWorld::add_collider returns an empty id for a
    // triangle mesh with a body.
    if (convex_) return physics::ShapeDesc::convex_hull(std::move(m.vertices));
    std::vector<uint32_t> idx(m.indices.begin(), m.indices.end());
    return physics::ShapeDesc::triangle_mesh(std::move(m.vertices), std::move(idx));
}

}  // namespace engine
