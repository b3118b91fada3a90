#include "game/bots/patrol_agent5.hpp"

#include "engine/core/reflect.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"
#include "engine/core/world.hpp"

namespace game {

void PatrolAgent5::setup() {
    transform().set_local_scale(engine::Vec3::one() * 2.1f);
    BotAgentBase::setup();
    world().log("555");
}

ENGINE_COMPONENT(PatrolAgent5)

}  // namespace game
