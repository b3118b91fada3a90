#pragma once
// Kill zones under every drop and the checkpoint triggers along the course.
// A runner that falls into a kill zone goes back to the respawn point that the
// last checkpoint trigger it crossed gave it. Which bot copy they address is
// chosen by their `levelint`: 1 to 4 the base PatrolAgent, 5 to 8 the copy of
// that level; bots of other levels are left alone.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/components.hpp"

namespace game {

class BotAgentBase;

// The bot copy a kill zone or checkpoint trigger of `level` addresses (null when none).
BotAgentBase* respawn_behaviour(engine::GameObject& bot, int level);

class KillZone : public engine::Component {
public:
    int levelint = 1;

    // Balls are removed; the player and the level's bots go back to their checkpoint.
    void on_trigger_enter(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("levelint", &KillZone::levelint);
    }
};

}  // namespace game
