#include "game/cameras/orbit.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void orbit::start() {
    if (targetmove) offset = targetmove->transform().position() - transform().position();
}

void orbit::late_update() {
    float dt = world().time().delta_time();
    engine::Transform& rig = transform();
    if (targetrot) {
        engine::Quat look = engine::Quat::look_rotation(targetrot->transform().position() - rig.position());
        rig.set_rotation(engine::slerp(rig.rotation(), look, rotspeed * dt));
    }
    if (targetmove) {
        // Only the depth and the height of the offset count, in the followed object's axes:
        // the rig settles straight behind it.
        const engine::Transform& followed = targetmove->transform();
        engine::Vec3 wanted = followed.position() - followed.forward() * offset.z - followed.up() * offset.y;
        rig.set_position(engine::slerp(rig.position(), wanted, dt * movespeed));
    }
}

ENGINE_COMPONENT(orbit)

}  // namespace game
