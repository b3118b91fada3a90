#pragma once
// The main menu's controller. This first cut keeps the tournament state and
// the menu music alive across visits; the shop, lobby and panels build on it.
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class material_keeper;

class menucontrol : public engine::Component {
public:
    engine::Ref<engine::GameObject> sahnedontdestroy;  // inactive object carrying the keeper
    engine::Prefab basesoundgame;                      // menu music template
    engine::Ref<engine::GameObject> basegamesound;     // the live music object
    engine::Ref<material_keeper> matkeepscript;
    bool inmenu = true;
    int currentgold = 0;

    void start() override;

    template <class R>
    static void reflect(R& r) {
        r.field("sahnedontdestroy", &menucontrol::sahnedontdestroy).field("basesoundgame", &menucontrol::basesoundgame);
    }
};

}  // namespace game
