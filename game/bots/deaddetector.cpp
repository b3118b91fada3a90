/*
 * Casts one ray per call and keeps no state between calls.
 */
#include "game/bots/deaddetector.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/core/tags.hpp"

namespace game {

bool deaddetector::detector() const {
    // Only the origin moves to cubetransform; the direction stays the probe's own. By default the
    // ray is 2.05 long.
    const engine::Transform& from = cubetransform ? cubetransform->transform() : transform();
    return engine::physics::raycast(world(), from.position(), transform().forward(), distToGround + 0.05f,
                                    layers::mask(layers::hole_a));
}

ENGINE_COMPONENT(deaddetector)

}  // namespace game
