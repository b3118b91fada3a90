#pragma once
// The finish line of a level. For now it carries the round's quota and total
// and the entry points the round control starts when the round is decided;
// counting runners across the line and recording them comes with the
// qualification work.
#include "engine/core/component.hpp"

namespace game {

class finishcontrol : public engine::Component {
public:
    int levelint = 1;       // build index of this level; 9 is the survival level
    bool finished = false;  // the round is decided
    int qualifiedint = 0;   // the round's quota, written by the round control
    int totalint = 0;       // runners counted in the round, written by the round control

    // Bots filled the quota: the player is out.
    void beklelooser();
    // The player qualified in a race level.
    void beklelooserandwinner();
    // The player fell in the survival level.
    void beklesurvivalwinner();
    // The survival count reached the quota with the player still on the floor.
    void findwinners();

    template <class R>
    static void reflect(R& r) {
        r.field("levelint", &finishcontrol::levelint).field("qualifiedint", &finishcontrol::qualifiedint)
            .field("totalint", &finishcontrol::totalint)
            .method("beklelooser", &finishcontrol::beklelooser)
            .method("beklelooserandwinner", &finishcontrol::beklelooserandwinner)
            .method("beklesurvivalwinner", &finishcontrol::beklesurvivalwinner)
            .method("findwinners", &finishcontrol::findwinners);
    }
};

}  // namespace game
