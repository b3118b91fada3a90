/*
 * Draws one door per wall after the level starts and opens it. A single routine started by
 * on_enable walks the walls in order, and draw_wall stores the index, passes it to the bots, then
 * changes the physics. The three lookup functions map a wall number to its numbered fields, so the
 * drawing code is written once.
 */
#include "game/levels/luckylevel_manager.hpp"

#include "engine/core/world.hpp"
#include "game/bots/targets.hpp"

namespace game {

luckylevel_manager::Colliders* luckylevel_manager::colliders(int k) {
    Colliders* all[] = {&colliders1, &colliders2, &colliders3, &colliders4, &colliders5, &colliders6, &colliders7};
    // The range test runs before the array is read, so k = 0 or 8 gives null.
    return k >= 1 && k <= walls ? all[k - 1] : nullptr;
}

luckylevel_manager::Pieces* luckylevel_manager::pieces(int k) {
    Pieces* all[] = {&r1, &r2, &r3, &r4, &r5, &r6, &r7};
    return k >= 1 && k <= walls ? all[k - 1] : nullptr;
}

int* luckylevel_manager::doorint(int k) {
    int* all[] = {&doorint1, &doorint2, &doorint3, &doorint4, &doorint5, &doorint6, &doorint7};
    return k >= 1 && k <= walls ? all[k - 1] : nullptr;
}

void luckylevel_manager::on_enable() {
    if (started_) return;
    started_ = true;
    start_routine("beklecollider", beklecollider());
}

// Wall by wall, a moment after the level starts.
engine::Routine luckylevel_manager::beklecollider() {
    co_await engine::wait(0.1f);
    for (int k = 1; k <= walls; ++k) {
        draw_wall(k);
        // No wait follows the last wall; the draw takes at least 0.1 + 6 x 0.01 = 0.16 seconds.
        if (k < walls) co_await engine::wait(0.01f);
    }
}

void luckylevel_manager::draw_wall(int k) {
    Colliders& doors = *colliders(k);
    // A wall without doors has nothing to draw (and no index to hand the bots).
    if (doors.empty()) return;
    const int d = world().random().range(0, int(doors.size()));
    *doorint(k) = d;
    if (targetscript) *targetscript->doorint(k) = d;
    if (doors[size_t(d)]) doors[size_t(d)]->set_enabled(false);
    // The limit is exclusive: wall 5 has 5, so doors 0 to 4 pass.
    const bool released = d < released_doors[size_t(k - 1)];
    if (released) {
        Pieces& loose = *pieces(k);
        // Door 2 frees pieces 6, 7 and 8; the size test ends the loop early on a short list.
        for (size_t i = size_t(3 * d); i < size_t(3 * d + 3) && i < loose.size(); ++i)
            if (loose[i]) loose[i]->set_kinematic(false);
    }
    if (world().trace().enabled())
        world().trace().emit("door_draw", {{"wall", k}, {"door", d}, {"released", released}});
}

ENGINE_COMPONENT(luckylevel_manager)

}  // namespace game
