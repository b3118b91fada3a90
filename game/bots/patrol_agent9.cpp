#include "game/bots/patrol_agent9.hpp"

#include "engine/core/reflect.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"

namespace game {

ENGINE_COMPONENT(PatrolAgent9)

}  // namespace game
