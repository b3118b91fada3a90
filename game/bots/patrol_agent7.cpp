#include "game/bots/patrol_agent7.hpp"

#include "engine/core/reflect.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"
#include "engine/core/world.hpp"

namespace game {

void PatrolAgent7::setup() {
    transform().set_local_scale(engine::Vec3::one() * 2.0f);
    BotAgentBase::setup();
}

ENGINE_COMPONENT(PatrolAgent7)

}  // namespace game
