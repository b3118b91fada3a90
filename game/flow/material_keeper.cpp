/*
 * Keeps a history of played levels on an object that survives scene changes, so a later scene can
 * avoid repeating them.
 */
#include "game/flow/material_keeper.hpp"

#include <algorithm>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void material_keeper::on_enable() { world().dont_destroy_on_load(&game_object()); }

// With maxsahne 3, adding 5 to {4, 7, 2} gives {7, 2, 5}; a maxsahne of 0 or less sets no limit.
void material_keeper::sahnekontrol(int whatcurrent) {
    if (maxsahne > 0 && int(oynanansahneler.size()) >= maxsahne) oynanansahneler.erase(oynanansahneler.begin());
    oynanansahneler.push_back(whatcurrent);
}

bool material_keeper::played_recently(int level) const {
    return std::find(oynanansahneler.begin(), oynanansahneler.end(), level) != oynanansahneler.end();
}

void dontdestroy::awake() { world().dont_destroy_on_load(&game_object()); }

ENGINE_COMPONENT(material_keeper)
ENGINE_COMPONENT(dontdestroy)

}  // namespace game
