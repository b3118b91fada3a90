#pragma once
#include "game/bots/bot_agent_base.hpp"

namespace game {

// Candy-bar level.
class PatrolAgent5 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 5; }

protected:
    void setup() override;
};

}  // namespace game
