/*
 * Derives world values from local ones by walking up the parents on every call; nothing is cached.
 * World setters convert their argument into the parent's space and go through the local setters,
 * which also count the change in version_.
 */
#include "engine/core/transform.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

static const Transform* parent_of(const Transform& t) {
    GameObject* p = t.game_object().parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent_of(*this);
    return p ? p->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
    const Transform* p = parent_of(*this);
    return p ? (p->rotation() * local_rotation_).normalized() : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    const Transform* p = parent_of(*this);
    return p ? scale(p->lossy_scale(), local_scale_) : local_scale_;
}

void Transform::set_position(Vec3 world) {
    const Transform* p = parent_of(*this);
    set_local_position(p ? p->inverse_transform_point(world) : world);
}

// The parent's rotation is undone on the left, the reverse of the product in rotation().
void Transform::set_rotation(Quat world) {
    const Transform* p = parent_of(*this);
    set_local_rotation(p ? p->rotation().inverse() * world : world);
}

// A local delta is turned by the rotation but not scaled.
void Transform::translate(Vec3 delta, bool local) {
    set_position(position() + (local ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 euler_deg, bool world_space) {
    Quat q = Quat::euler(euler_deg);
    // Multiplying on the left turns about world axes, on the right about the object's own.
    if (world_space) set_rotation(q * rotation());
    else set_local_rotation(local_rotation_ * q);
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float deg) {
    Quat q = Quat::angle_axis(deg, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 f = target - position();
    // Targets within about 1e-6 units give no usable direction, so the rotation stays as it is.
    if (f.sqr_length() > 1e-12f) set_rotation(Quat::look_rotation(f, up));
}

Vec3 Transform::transform_point(Vec3 local) const {
    return position() + rotation() * scale(lossy_scale(), local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    Vec3 s = lossy_scale();
    Vec3 d = rotation().inverse() * (world - position());
    // An axis with zero scale cannot be inverted and yields 0 instead of a division by zero. With
    // a parent at x 10 and scale 2, unrotated, world x 16 gives (16 - 10) / 2 = 3.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Mat4 Transform::world_matrix() const {
    const Transform* p = parent_of(*this);
    Mat4 local = Mat4::trs(local_position_, local_rotation_, local_scale_);
    return p ? p->world_matrix() * local : local;
}

uint64_t Transform::version() const {
    const Transform* p = parent_of(*this);
    // A sum over the chain: 3 writes here and 5 on the parent give 8, so a write to either changes
    // it.
    return version_ + (p ? p->version() : 0);
}

}  // namespace engine
