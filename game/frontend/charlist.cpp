/*
 * Eases figure scales on each fixed step: the one at whatchar towards the enlarged size, its
 * direct neighbours towards the resting size. start() must have built both target vectors first,
 * and whatchar is moved from outside.
 */
#include "game/frontend/charlist.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void charlist::start() {
    scaleresetvector = {scaleresetfloat, scaleresetfloat, scaleresetfloat};
    scaleupvector = {scaleupfloat, scaleupfloat, scaleupfloat};
}

void charlist::ease(int index, engine::Vec3 to, float t) {
    if (index < 0 || index >= int(charslist.size()) || !charslist[size_t(index)]) return;
    engine::Transform& tr = charslist[size_t(index)]->transform();
    tr.set_local_scale(engine::lerp(tr.local_scale(), to, t));
}

void charlist::fixed_update() {
    // With scalelerp 8 and a step of 0.02 s, t is 0.16: a figure at 1.0 heading for 1.3 goes to
    // 1.048.
    float t = scalelerp * world().time().delta_time();
    ease(whatchar, scaleupvector, t);
    // At either end only the one neighbour there is shrinks back.
    if (whatchar == 0) {
        ease(1, scaleresetvector, t);
    } else if (whatchar == maxchar) {
        ease(maxchar - 1, scaleresetvector, t);
    } else {
        ease(whatchar - 1, scaleresetvector, t);
        ease(whatchar + 1, scaleresetvector, t);
    }
}

ENGINE_COMPONENT(charlist)

}  // namespace game
