/*
 * Turns the stick into a camera-relative heading on each fixed step, slerps the body's rotation
 * towards it and sets the velocity outright.
 */
#include "game/player/movescript.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"

namespace game {

void movescript::fixed_update() {
    static const engine::Name horizontal("Horizontal"), vertical("Vertical");
    float h = engine::input::axis(world(), horizontal);
    float v = engine::input::axis(world(), vertical);
    engine::Vec3 stick(h, 0, v);
    engine::Quat view = engine::Quat::identity();
    if (auto* camera = engine::Camera::main(world())) view = camera->transform().rotation();
    engine::Vec3 dir = view * stick;
    dir.y = 0;
    // A centred stick gives no heading to look along, so the last rotation is kept.
    if (stick != engine::Vec3::zero()) {
        float t = world().time().delta_time() * _turnSpeed;
        transform().set_rotation(engine::slerp(transform().rotation(), engine::Quat::look_rotation(dir), t));
    }
    // Replaces the vertical speed with 0 as well, and a half-pushed stick still walks at full
    // `_walkSpeed`.
    if (_rb) _rb->set_velocity(dir.normalized() * _walkSpeed);
}

ENGINE_COMPONENT(movescript)

}  // namespace game
