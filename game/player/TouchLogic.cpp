/*
 * Walks the current touches in index order, overwriting `currTouch` and `ray` on each pass, so the
 * highest index wins; with no touches both keep their earlier values, and without a camera `ray`
 * does.
 */
#include "game/player/TouchLogic.hpp"

#include <string>

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/cameras/CameraManager.hpp"

namespace game {

void TouchLogic::update() {
    int count = engine::input::touch_count(world());
    for (int i = 0; i < count; ++i) {
        currTouch = i;
        world().log(std::to_string(i));
        engine::Touch touch = engine::input::touch(world(), i);
        if (ekrandokundu) (void)touch.phase;
        if (engine::Camera* c = gamecamera.get()) {
            ray.origin = c->transform().position();
            ray.direction = c->screen_to_world_direction(touch.position);
        }
    }
}

ENGINE_COMPONENT(TouchLogic)

}  // namespace game
