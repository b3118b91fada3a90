#include "game/frontend/menucontrol.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/core/prefs_keys.hpp"
#include "game/flow/material_keeper.hpp"

namespace game {

void menucontrol::start() {
    auto& prefs = world().prefs();
    prefs.set_int(keys::whatsound, 1);

    // One tournament state per app run: the menu's inactive copy wakes only the first time.
    if (!world().find_object_of_type<material_keeper>()) {
        if (sahnedontdestroy) sahnedontdestroy->set_active(true);
    } else {
        world().log("hazır matkeep");
    }
    matkeepscript = world().find_object_of_type<material_keeper>();

    // The music object outlives the menu; it is made once per run.
    if (auto* keep = world().find_object_of_type<dontdestroy>()) {
        basegamesound = &keep->game_object();
    } else if (basesoundgame) {
        engine::GameObject* music = world().instantiate(basesoundgame);
        if (music) music->set_name("basedontdestroy");
        basegamesound = music;
    }

    inmenu = true;
    currentgold = prefs.get_int(keys::whatgold, 0);
}

ENGINE_COMPONENT(menucontrol)

}  // namespace game
