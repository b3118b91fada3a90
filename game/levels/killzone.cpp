/*
 * Sorts whatever enters a drop zone by tag: balls are destroyed, while player and bots are told to
 * load their checkpoint. Bots carry different agent classes per level, so respawn_behaviour picks
 * the class to look up and returns the shared base, which savepos.cpp also uses to store the
 * point.
 */
#include "game/levels/killzone.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/core/tags.hpp"

namespace game {

BotAgentBase* respawn_behaviour(engine::GameObject& bot, int level) {
    switch (level) {
        case 1: case 2: case 3: case 4: return bot.get_component<PatrolAgent>();
        case 5: return bot.get_component<PatrolAgent5>();
        case 6: return bot.get_component<PatrolAgent6>();
        case 7: return bot.get_component<PatrolAgent7>();
        case 8: return bot.get_component<PatrolAgent8>();
        default: return nullptr;
    }
}

void KillZone::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& o = other.game_object();
    engine::World& w = world();
    if (o.compare_tag(tags::jumpball)) {
        w.destroy(&o);
    } else if (o.compare_tag(tags::Player)) {
        // The character's own respawn; reached by name so this zone needs nothing else from it.
        for (const auto& c : o.components())
            if (c->type().name == "CharacterControls") c->call_method(engine::Name("LoadCheckPoint"));
    } else if (o.compare_tag(tags::Bot)) {
        // Null comes back for a level outside 1 to 8 or a bot without that level's component; such
        // a bot is left where it fell.
        if (BotAgentBase* b = respawn_behaviour(o, levelint)) b->LoadCheckPoint();
    }
}

ENGINE_COMPONENT(KillZone)

}  // namespace game
