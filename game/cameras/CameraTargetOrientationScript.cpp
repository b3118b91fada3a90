#include "game/cameras/CameraTargetOrientationScript.hpp"

#include <algorithm>

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void CameraTargetOrientationScript::start() {
    if (!target) return;
    _cameraOffset = transform().position() - target->transform().position();
    transform().look_at(target->transform().position());
}

void CameraTargetOrientationScript::late_update() {
    engine::World& w = world();
    if (!enableRotation || !target || engine::input::touch_count(w) != 1) return;
    engine::Touch finger = engine::input::touch(w, 0);
    // A fast swipe turns no faster than a one-pixel one.
    float angle = std::clamp(finger.delta_position.x, -1.0f, 1.0f) * rotationSpeedTouch;
    engine::Vec3 centre = target->transform().position();
    // The camera heads for where the offset pointed before this frame's turn.
    engine::Vec3 wanted = centre + _cameraOffset;
    _cameraOffset = engine::Quat::angle_axis(angle, engine::Vec3::up()) * _cameraOffset;
    engine::Transform& rig = transform();
    rig.set_position(engine::slerp(rig.position(), wanted, _smoothness));
    rig.look_at(centre);
}

ENGINE_COMPONENT(CameraTargetOrientationScript)

}  // namespace game
