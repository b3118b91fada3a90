/*
 * Stores a randomly chosen point in the checkPoint of the player or bot that crosses; KillZone
 * later triggers the return to it.
 */
#include "game/levels/savepos.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/bot_agent_base.hpp"
#include "game/core/tags.hpp"
#include "game/levels/killzone.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

void SavePos::on_trigger_enter(engine::Collider& other) {
    // An empty list must stop here, before an index is drawn from it.
    if (levelint < 1 || levelint > 8 || checkposints.empty()) return;
    engine::GameObject& o = other.game_object();
    const bool player = o.compare_tag(tags::Player);
    if (!player && !o.compare_tag(tags::Bot)) return;
    const auto& p = checkposints[world().random().range(0, int(checkposints.size()))];
    // An empty slot leaves the runner's earlier checkpoint in force.
    if (!p) return;
    if (player) {
        if (auto* cc = o.get_component<CharacterControls>()) cc->checkPoint = p->transform().position();
    } else if (BotAgentBase* b = respawn_behaviour(o, levelint)) {
        b->checkPoint = p->transform().position();
    }
}

ENGINE_COMPONENT(SavePos)

}  // namespace game
