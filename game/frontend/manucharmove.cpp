#include "game/frontend/manucharmove.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void manucharmove::start() {
    auto& r = world().random();
    rotx = r.range(-1.0f, 1.0f);
    roty = r.range(-1.0f, 1.0f);
    rotz = r.range(-1.0f, 1.0f);
}

void manucharmove::update() {
    if (!thisrot) return;
    // Per frame, not per second: the tumble goes on while the lobby waits.
    if (thistransform) thistransform->transform().rotate({rotz, rotx, roty});
    if (childtransform) childtransform->transform().rotate({rotx, roty, rotz});
}

ENGINE_COMPONENT(manucharmove)

}  // namespace game
