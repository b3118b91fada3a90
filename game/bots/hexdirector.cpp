/*
 * Turns a ray test made every frame into reports of change. update() compares the ray with the two
 * flags and calls report() only when a hole appears or clears.
 */
#include "game/bots/hexdirector.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/bots/patrol_agent9.hpp"

namespace game {

bool hexdirector::cast() {
    // Layers 15 and 11 give 32768 | 2048 = 34816.
    layermask1 = 1u << layer1;
    layermask2 = 1u << layer2;
    layermask = layermask1 | layermask2;
    const engine::Transform& from = cubetransform ? cubetransform->transform() : transform();
    return engine::physics::raycast(world(), from.position(), transform().forward(), distToGround + 0.05f, layermask);
}

void hexdirector::update() {
    if (cast()) {
        if (!detected) report(true);
    } else if (colorcheck) {
        report(false);
    }
}

void hexdirector::report(bool hole) {
    detected = colorcheck = hole;
    if (thismesh) thismesh->set_material(hole ? inmat : resetmat);
    PatrolAgent9* bot = patrolscript.get();
    if (!bot) return;
    // Written only on a clearing, and before holecontrol() runs, so the bot already sees it there.
    if (!hole) bot->whatislast = whatdetect;
    bot->hole_flag(whatdetect) = hole ? 1 : 0;
    bot->holecontrol();
}

ENGINE_COMPONENT(hexdirector)

}  // namespace game
