#pragma once
#include "game/bots/bot_agent_base.hpp"

namespace game {

// Hex-floor survival level.
class PatrolAgent9 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 9; }
    void randomanimation() override {}
};

}  // namespace game
