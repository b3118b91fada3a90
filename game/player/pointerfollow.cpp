/*
 * Copies the target's transform on each update, the rotation only for `levelint` 8 and 9; without
 * a target nothing moves.
 */
#include "game/player/pointerfollow.hpp"

#include "engine/core/reflect.hpp"

namespace game {

void pointerfollow::update() {
    engine::GameObject* t = target.get();
    if (!t) return;
    transform().set_position(t->transform().position());
    if (levelint == 8 || levelint == 9) transform().set_rotation(t->transform().rotation());
}

ENGINE_COMPONENT(pointerfollow)

}  // namespace game
