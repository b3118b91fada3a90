#include "game/bots/patrol_agents.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"

namespace game {

namespace {
void set_uniform_scale(engine::Component& c, float s) { c.transform().set_local_scale(engine::Vec3::one() * s); }
}  // namespace

void PatrolAgent::setup() {
    levelint = world().active_scene_index();
    set_uniform_scale(*this, levelint == 1 ? 1.9f : 1.8f);
    BotAgentBase::setup();
    // Levels 1 and 3 put the bot on the mesh at once; 2 and 4 wait for the release.
    if (agent) agent->set_enabled(levelint == 1 || levelint == 3);
    world().log("kapalı");
}

float PatrolAgent::run_speed() const {
    switch (levelint) {
        case 1: return 8;
        case 2: return 7;
        case 3: return 7;
        case 4: return 6;
        default: return 0;
    }
}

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

ENGINE_COMPONENT(PatrolAgent)
ENGINE_COMPONENT(PatrolAgent5)
ENGINE_COMPONENT(PatrolAgent6)
ENGINE_COMPONENT(PatrolAgent7)
ENGINE_COMPONENT(PatrolAgent8)
ENGINE_COMPONENT(PatrolAgent9)
ENGINE_COMPONENT(PatrolAgent10)

}  // namespace game
