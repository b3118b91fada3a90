/*
 * Tracks the bots and players inside a trigger zone in two lists and throws them when the bomb
 * goes off. An entry starts the timer if it is not running; bombfunc then makes the smoke and
 * starts a routine that works through the lists, bots first. The routine's last step clears the
 * timer, so a later entry can start it again.
 */
#include "game/levels/bomber.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/core/tags.hpp"
#include "game/levels/bot_calls.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

namespace {
const engine::Name bombin_param("bombin");

using ColliderList = std::vector<engine::Ref<engine::Collider>>;

// Null for other tags, which makes both trigger handlers ignore such objects.
ColliderList* list_for(bomber& b, engine::Name tag) {
    if (tag == tags::Bot) return &b.botTriggerList;
    if (tag == tags::Player) return &b.playerTriggerList;
    return nullptr;
}
}  // namespace

void bomber::set_timer(bool on) {
    if (timeranimator) timeranimator->set_bool(bombin_param, on);
    inanimation = on;
}

void bomber::on_trigger_enter(engine::Collider& other) {
    ColliderList* list = list_for(*this, other.game_object().tag());
    if (!list) return;
    // A collider is listed once, so it can't be thrown twice by one blast.
    if (std::find(list->begin(), list->end(), &other) == list->end()) list->emplace_back(&other);
    if (!inanimation) set_timer(true);
}

void bomber::on_trigger_exit(engine::Collider& other) {
    // The timer goes on even when the zone empties.
    ColliderList* list = list_for(*this, other.game_object().tag());
    // References whose collider is gone are swept out along with the one leaving.
    if (list) std::erase_if(*list, [&](const engine::Ref<engine::Collider>& c) { return c == &other || !c; });
}

void bomber::bombfunc() {
    bombkontrol = true;
    if (dumanparticle) {
        engine::GameObject* smoke =
            world().instantiate(dumanparticle, transform().position(), transform().rotation());
        world().destroy(smoke, 3);
    }
    start_routine("bombforce", bombforce());
}

bool bomber::blast(engine::Collider& runner, bool is_player) {
    engine::GameObject& o = runner.game_object();
    engine::Rigidbody* body = nullptr;
    if (is_player) {
        auto* player = o.get_component<CharacterControls>();
        if (!player) return false;
        player->bombkontrol();
        body = player->rb.get();
    } else {
        auto* bot = o.get_component<PatrolAgent7>();
        if (!bot) return false;
        // The reaction is called by name before the impulse, so the bot has been told of the hit
        // when the force arrives.
        bot_calls::by_name(*bot, "bombkontrol");
        body = bot->rb.get();
    }
    if (!body) return false;
    body->add_explosion_force(power, transform().position(), radius, upforce, engine::ForceMode::Impulse);
    return true;
}

engine::Routine bomber::bombforce() {
    // Copies: runners entering or leaving while the blast goes round do not disturb it.
    for (bool players : {false, true}) {
        // Copied when the group's turn comes: a player who enters while the bots are being thrown
        // is still included.
        const ColliderList inside = players ? playerTriggerList : botTriggerList;
        // Checked again for each runner, as one may be destroyed during the waits. Three bots and
        // one player spread the blast over four frames.
        for (const auto& runner : inside)
            if (runner && blast(*runner, players)) co_await engine::next_frame();
    }
    set_timer(false);
}

ENGINE_COMPONENT(bomber)

}  // namespace game
