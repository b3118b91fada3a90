/*
 * Destroys the whole object behind an entering collider, body owner included: jumpball-tagged ones
 * whatever cupscene holds, Bot-tagged ones only while it is exactly 1.
 */
#include "game/flow/destroyer.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/core/tags.hpp"
#include "game/flow/figures.hpp"

namespace game {

void destroyer::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& o = figures::runner_of(other);
    if (o.tag() == tags::jumpball) world().destroy(&o);
    else if (cupscene == 1 && o.tag() == tags::Bot) world().destroy(&o);
}

ENGINE_COMPONENT(destroyer)

}  // namespace game
