#include "game/bots/destination_point.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/core/tags.hpp"

namespace game {

void DestinationPoint::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& bot = other.game_object();
    if (!bot.compare_tag(tags::Bot)) return;
    engine::World& w = world();
    if (levelint == 5) {
        PatrolAgent5* p = bot.get_component<PatrolAgent5>();
        if (mustjump) {
            othergame = &bot;
            if (p) p->injump = true;
            w.log("ziplaaaa");
            return;
        }
        if (w.random().range(0, 5) <= 1 && p) p->injump = true;
        return;
    }
    // A copy the round start removed leaves the request without effect.
    PatrolAgent* p = bot.get_component<PatrolAgent>();
    if (mustjump) {
        if (!p) return;
        if (beklezip) p->beklezip = true;
        else if (lastjump) p->injumplast = true;
        else p->injumplucky = true;
        return;
    }
    if (w.random().range(0, 5) <= 1 && p) p->injump = true;
}

// A bot back on its feet inside a forced marker, thrown back onto the take-off by a runner it
// met in the air, say, had its enter already: it jumps from where it stands, or it would walk
// against the gap's edge for good.
void DestinationPoint::on_trigger_stay(engine::Collider& other) {
    if (!mustjump || beklezip || lastjump || levelint == 5) return;
    PatrolAgent* p = other.game_object().get_component<PatrolAgent>();
    if (p && p->inagent && p->isgrounded) p->injumplucky = true;
}

ENGINE_COMPONENT(DestinationPoint)

}  // namespace game
