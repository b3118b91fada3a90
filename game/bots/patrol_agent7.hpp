#pragma once
#include "game/bots/bot_agent_base.hpp"

namespace game {

// Zip field with bombs: its extra gravity is the full mass x gravity.
class PatrolAgent7 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 7; }

protected:
    void setup() override;
    float gravity_factor() const override { return 1.0f; }
};

}  // namespace game
