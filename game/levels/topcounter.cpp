/*
 * Every update polls a flag shared by the instances; when it is set, the handler makes room in the
 * count, launches from a randomly drawn point and clears the flag. The first instance to update
 * therefore consumes the request, and later ones see it cleared.
 */
#include "game/levels/topcounter.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"

namespace game {

void topcounter::update() {
    if (!topeksi) return;
    // Counting down first makes room under the cap: with toptotal 3 and topsayi 3, the count drops
    // to 2, the launch passes its check and brings it back to 3.
    --topsayi;
    topkontorol();
    topeksi = false;
}

void topcounter::topkontorol() {
    if (topsayi >= toptotal || topposes.empty()) return;
    // The index relies on the integer range leaving out its upper bound, which is why an empty
    // list has to return earlier.
    const size_t index = size_t(world().random().range(0, int(topposes.size())));
    engine::GameObject* point = topposes[index].get();
    if (!point) return;
    // The quaternion's parts read as Euler degrees: for an unrotated point a fresh pitch of r degrees.
    const engine::Quat q = point->transform().local_rotation();
    const int r = world().random().range(-10, 10);
    point->transform().set_local_rotation(engine::Quat::euler(q.x + float(r), q.y, q.z));

    // Spawned after the pitch change, so the ball starts with the new aim.
    engine::GameObject* ball = world().instantiate(topprefab, point->transform().position(),
                                                   point->transform().rotation());
    if (ball) ball->transform().set_local_scale(engine::Vec3::one() * 7);
    // Only points 0 and 1 have an animation, an effect position and a push; a ball from a later
    // point is just placed there.
    if (index < 2) {
        if (engine::Animation* anim = (index == 0 ? top1anim : top2anim).get()) anim->play();
        if (engine::GameObject* at = (index == 0 ? toppartpos1 : toppartpos2).get(); at && topparticle) {
            engine::GameObject* effect =
                world().instantiate(topparticle, at->transform().position(), at->transform().rotation());
            if (effect) {
                effect->transform().set_local_scale(engine::Vec3::one());
                world().destroy(effect, 2);
            }
        }
        if (ball)
            if (auto* body = ball->get_component<engine::Rigidbody>()) {
                body->add_force(point->transform().forward() * 500);
                body->add_force(engine::Vec3::up() * 250);
            }
    }
    ++topsayi;
}

ENGINE_COMPONENT(topcounter)

}  // namespace game
