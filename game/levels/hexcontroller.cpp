/*
 * Takes a tile from closed to gone by switching colliders and mesh, and draws its material once.
 * hexopen enables the trigger, play_fall starts the animation, and hexfirst then hexyoket shut the
 * tile down in two stages. Unset references are skipped.
 */
#include "game/levels/hexcontroller.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace {
void set_on(const engine::Ref<engine::Collider>& c, bool on) {
    if (engine::Collider* col = c.get()) col->set_enabled(on);
}
}  // namespace

void hexcontroller::on_enable() {
    if (coloured_) return;
    coloured_ = true;
    const std::vector<engine::MaterialRef>* sets[] = {&kat1, &kat2, &kat3, &kat4};
    if (katint < 1 || katint > 4 || !hexmesh) return;
    const auto& set = *sets[katint - 1];
    if (set.empty()) return;
    // With katint 3 the pick comes from kat3. Indexing needs range to leave out its upper bound,
    // the set's size.
    hexmesh->set_material(set[size_t(world().random().range(0, int(set.size())))]);
}

void hexcontroller::hexopen() { set_on(colcollider, true); }

void hexcontroller::play_fall() {
    // A fall already under way goes on: a second runner does not rewind it.
    if (engine::Animation* a = hexanim.get(); a && !a->is_playing()) a->play();
}

void hexcontroller::hexfirst() {
    set_on(colcollider, false);
    // Placed after the trigger is off, so a standing tile stops taking runners too.
    if (isstand) return;
    set_on(holcol1, true);
    set_on(holcol2, true);
}

void hexcontroller::hexyoket() {
    ++floor_changes_;
    set_on(hexcollider, false);
    if (engine::MeshRenderer* m = hexmesh.get()) m->set_enabled(false);
}

hexcontroller* tile_of(engine::GameObject& trigger) { return trigger.get_component_in_parent<hexcontroller>(); }

ENGINE_COMPONENT(hexcontroller)

}  // namespace game
