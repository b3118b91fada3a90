/*
 * A one-time routine raises islerp, and the update then closes a share of the remaining gap each
 * frame, so the glide slows near lastpos.
 */
#include "game/cameras/finishcamera.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void finishcamera::start() { start_routine("beklelerp", beklelerp()); }

engine::Routine finishcamera::beklelerp() {
    co_await engine::wait(2.5f);
    islerp = true;
}

void finishcamera::update() {
    if (!islerp || !lastpos) return;
    float dt = world().time().delta_time();
    transform().set_position(engine::lerp(transform().position(), lastpos->transform().position(), lerfloat * dt));
}

ENGINE_COMPONENT(finishcamera)

}  // namespace game
