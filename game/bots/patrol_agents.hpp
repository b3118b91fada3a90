#pragma once
// One bot behaviour copy per level family. Every bot template carries all of
// them; the round start removes the copies a level does not use and the bot's
// controller enables the level's one. The shared protocol is in BotAgentBase;
// each copy keeps only what its levels do differently, in its own file.
#include "game/bots/bot_agent_base.hpp"
#include "game/bots/patrol_agent.hpp"
#include "game/bots/patrol_agent10.hpp"
#include "game/bots/patrol_agent5.hpp"
#include "game/bots/patrol_agent6.hpp"
#include "game/bots/patrol_agent7.hpp"
#include "game/bots/patrol_agent8.hpp"
#include "game/bots/patrol_agent9.hpp"
