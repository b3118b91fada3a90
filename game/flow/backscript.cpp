/*
 * Maps a wall number to its list of points: 1 gives gr1, 7 gives gr7, 0 or 8 gives null.
 */
#include "game/flow/backscript.hpp"

#include "engine/core/reflect.hpp"

namespace game {

const std::vector<engine::Ref<engine::GameObject>>* backscript::group(int wall) const {
    const std::vector<engine::Ref<engine::GameObject>>* groups[] = {&gr1, &gr2, &gr3, &gr4, &gr5, &gr6, &gr7};
    return wall >= 1 && wall <= 7 ? groups[wall - 1] : nullptr;
}

ENGINE_COMPONENT(backscript)

}  // namespace game
