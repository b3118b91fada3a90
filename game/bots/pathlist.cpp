/*
 * Hands the component to ENGINE_COMPONENT and holds no logic.
 */
#include "game/bots/pathlist.hpp"

#include "engine/core/reflect.hpp"

namespace game {

ENGINE_COMPONENT(pathlist)

}  // namespace game
