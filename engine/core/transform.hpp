#pragma once
// Position, rotation and scale of a game object relative to its parent.
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p) { local_position_ = p; touch(); }
    void set_local_rotation(Quat q) { local_rotation_ = q.normalized(); touch(); }
    void set_local_scale(Vec3 s) { local_scale_ = s; touch(); }
    Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(Vec3 deg) { set_local_rotation(Quat::euler(deg)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(Vec3 world);
    void set_rotation(Quat world);
    Vec3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vec3 deg) { set_rotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Moves by `delta` in world axes, or in local axes when `local` is set.
    void translate(Vec3 delta, bool local = false);
    // Rotates by Euler degrees about local axes (default) or world axes.
    void rotate(Vec3 euler_deg, bool world_space = false);
    void rotate_around(Vec3 point, Vec3 axis, float deg);
    void look_at(Vec3 target, Vec3 up = Vec3::up());

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }
    Mat4 world_matrix() const;

    // Counts writes to this transform or any ancestor; physics uses it to spot script moves.
    uint64_t version() const;

    GameObject& game_object() const { return owner_; }

private:
    void touch() { ++version_; }
    GameObject& owner_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    uint64_t version_ = 0;
};

}  // namespace engine
