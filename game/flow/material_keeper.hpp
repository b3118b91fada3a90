#pragma once
// The tournament state that outlives scene loads: this round's quota and
// total, whether the player passed, and the last levels played.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"

namespace game {

class material_keeper : public engine::Component {
public:
    int maxsahne = 4;
    std::vector<int> oynanansahneler;  // most recent levels, oldest first
    int totalplayer = 0;
    int qualifiedint = 0;
    int currentremain = 0;
    bool isplayerpass = false;
    std::vector<engine::MaterialRef> loosermaterial;
    std::vector<engine::MaterialRef> winnermaterial;
    engine::MaterialRef playermaterial;

    void on_enable() override;
    // Records a played level, dropping the oldest once the history is full.
    void sahnekontrol(int whatcurrent);
    bool played_recently(int level) const;

    template <class R>
    static void reflect(R& r) {
        r.field("maxsahne", &material_keeper::maxsahne).field("oynanansahneler", &material_keeper::oynanansahneler);
    }
};

// Marks its object to survive scene loads (the menu music object).
class dontdestroy : public engine::Component {
public:
    void awake() override;
};

}  // namespace game
