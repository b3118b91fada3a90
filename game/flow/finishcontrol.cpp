#include "game/flow/finishcontrol.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void finishcontrol::beklelooser() { world().log("beklelooser"); }
void finishcontrol::beklelooserandwinner() { world().log("beklelooserandwinner"); }
void finishcontrol::beklesurvivalwinner() { world().log("beklesurvivalwinner"); }
void finishcontrol::findwinners() { world().log("findwinners"); }

ENGINE_COMPONENT(finishcontrol)

}  // namespace game
