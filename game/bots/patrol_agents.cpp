/*
 * Registers the per-level bot behaviours with the engine and gives four of them their set-up,
 * which fixes the bot's size before handing over to the set-up in BotAgentBase.
 */
#include "game/bots/patrol_agents.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"

namespace game {

namespace {
// Replaces the local scale instead of multiplying it, so a second set-up leaves the size
// unchanged.
void set_uniform_scale(engine::Component& c, float s) { c.transform().set_local_scale(engine::Vec3::one() * s); }
}  // namespace

void PatrolAgent5::setup() {
    set_uniform_scale(*this, 2.1f);
    BotAgentBase::setup();
    world().log("555");
}

void PatrolAgent6::setup() {
    set_uniform_scale(*this, 2.0f);
    BotAgentBase::setup();
}

void PatrolAgent7::setup() {
    set_uniform_scale(*this, 2.0f);
    BotAgentBase::setup();
}

void PatrolAgent8::setup() {
    set_uniform_scale(*this, 1.9f);
    BotAgentBase::setup();
}

ENGINE_COMPONENT(PatrolAgent5)
ENGINE_COMPONENT(PatrolAgent6)
ENGINE_COMPONENT(PatrolAgent7)
ENGINE_COMPONENT(PatrolAgent8)
ENGINE_COMPONENT(PatrolAgent9)
ENGINE_COMPONENT(PatrolAgent10)

}  // namespace game
