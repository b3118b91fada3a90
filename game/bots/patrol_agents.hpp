#pragma once
// One bot behaviour copy per level family. Every bot template carries all of
// them; the round start removes the copies a level does not use and the bot's
// controller enables the level's one. The shared protocol is in BotAgentBase;
// each copy keeps only what its levels do differently.
#include "game/bots/bot_agent_base.hpp"
#include "game/bots/patrol_agent.hpp"

namespace game {

// Candy-bar level.
class PatrolAgent5 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 5; }

protected:
    void setup() override;
};

// Swinging balls, slime and low-mass zones.
class PatrolAgent6 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 6; }

protected:
    void setup() override;
};

// Zip field with bombs: its extra gravity is the full mass x gravity.
class PatrolAgent7 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 7; }

protected:
    void setup() override;
    float gravity_factor() const override { return 1.0f; }
};

// Jump pads and balls.
class PatrolAgent8 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 8; }

protected:
    void setup() override;
};

// Hex-floor survival level.
class PatrolAgent9 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 9; }
    void randomanimation() override {}
};

// The figures of the results scene (build index 10) and the slide launch.
class PatrolAgent10 : public BotAgentBase {
public:
    bool serves_level(int level) const override { return level == 10; }
};

}  // namespace game
