#include "game/bots/patrol_agent8.hpp"

#include "engine/core/reflect.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"
#include "engine/core/world.hpp"

namespace game {

void PatrolAgent8::setup() {
    transform().set_local_scale(engine::Vec3::one() * 1.9f);
    BotAgentBase::setup();
}

ENGINE_COMPONENT(PatrolAgent8)

}  // namespace game
