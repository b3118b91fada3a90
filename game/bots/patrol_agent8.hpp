#pragma once
#include "game/bots/bot_agent_base.hpp"

namespace game {

// Jump pads and balls.
class PatrolAgent8 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 8; }

protected:
    void setup() override;
};

}  // namespace game
