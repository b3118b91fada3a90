#pragma once
#include "game/bots/bot_agent_base.hpp"

namespace game {

// The figures of the results scene (build index 10) and the slide launch.
class PatrolAgent10 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 10; }
};

}  // namespace game
