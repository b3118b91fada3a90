#pragma once
// The reactions obstacles ask of a bot, in one place. Every call is traced as
// {"ev":"bot_call","call":<name>,"bot":<object>} so a course can be checked
// without the bot's side, and reaches the bot copy's own method of that name
// as soon as the copy declares it (detected when this header is compiled).
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/names.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"

namespace game::bot_calls {

// Records that an obstacle made `call` on `bot`.
inline void note(engine::Component& bot, std::string_view call) {
    auto& trace = bot.world().trace();
    if (trace.enabled()) trace.emit("bot_call", {{"call", call}, {"bot", bot.game_object().name()}});
}

// Sweeper (and level-6 bouncer) kick.
template <class Bot>
void rotkick(Bot& bot, engine::Vec3 direction, float force) {
    note(bot, "rotkick");
    if constexpr (requires { bot.rotkick(direction, force); }) bot.rotkick(direction, force);
}

// Propeller kick.
template <class Bot>
void pervanekick(Bot& bot, engine::Vec3 direction, float force) {
    note(bot, "pervanekick");
    if constexpr (requires { bot.pervanekick(direction, force); }) bot.pervanekick(direction, force);
}

// Side bumper: the timed push.
template <class Bot>
void HitBotforjump(Bot& bot, engine::Vec3 push, float stun) {
    note(bot, "HitBotforjump");
    if constexpr (requires { bot.HitBotforjump(push, stun); }) bot.HitBotforjump(push, stun);
}

// Calls without arguments also reach a copy that only lists the method by name.
template <class Bot>
void by_name(Bot& bot, const char* call) {
    note(bot, call);
    bot.call_method(engine::Name(call));
}

}  // namespace game::bot_calls
