/*
 * Turns a touch into a sideways push whose direction and strength come from the bumper's local x,
 * then hands it to the player's or the bot's own hit reaction.
 */
#include "game/levels/jump_bounce.hpp"

#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/core/tags.hpp"
#include "game/levels/bot_calls.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

void jump_bounce::on_collision_enter(const engine::Collision& c) {
    if (!c.game_object) return;
    engine::GameObject& other = *c.game_object;
    // With force 10, a bumper at x = 4 pushes by -40 and one at x = -4 by +40; at x = 0 the push
    // is zero.
    const engine::Vec3 push(-transform().local_position().x * force, 0, 0);
    if (other.tag() == tags::Player) {
        if (auto* player = other.get_component<CharacterControls>()) {
            player->kicksoundplay();
            player->HitPlayerforjump(push, stunTime);
            player->kick();
        }
    } else if (other.tag() == tags::Bot) {
        if (auto* bot = other.get_component<PatrolAgent>()) {
            bot_calls::HitBotforjump(*bot, push, stunTime);
            bot_calls::by_name(*bot, "kick");
        }
    }
}

ENGINE_COMPONENT(jump_bounce)

}  // namespace game
