#pragma once
#include "game/bots/bot_agent_base.hpp"

namespace game {

// Swinging balls, slime and low-mass zones.
class PatrolAgent6 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 6; }

protected:
    void setup() override;
};

}  // namespace game
