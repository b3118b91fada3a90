/*
 * Picks one of two volumes from an animator flag each frame and steps the source towards it.
 */
#include "game/frontend/menumusic.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void menumusic::update() {
    if (!music) return;
    float target = animator && animator->get_bool("basehigh") ? highvolume : lowvolume;
    // A negative value marks the first run: the fade starts from the source's own volume.
    if (volume_ < 0) volume_ = music->volume;
    // Unscaled time keeps the fade going when game time is slowed or stopped.
    float next = engine::move_towards(volume_, target, fadespeed * world().time().unscaled_delta);
    if (next != volume_) {
        volume_ = next;
        music->set_volume(next);
    }
}

ENGINE_COMPONENT(menumusic)

}  // namespace game
