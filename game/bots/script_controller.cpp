/*
 * Picks the behaviour that drives a bot from the active scene's index and forwards the start
 * signals to it. start() stores that index, and the later calls choose by it. The results scene
 * takes a separate path: no behaviour is enabled there, and physics forces act on the body
 * instead.
 */
#include "game/bots/script_controller.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
constexpr int results_scene = scenes::results;  // the figures keep PatrolAgent10 there
}

// Levels 1 to 4 share one behaviour. A removed copy and an unknown level both give null, so
// callers test the result.
BotAgentBase* script_controller::behaviour_for(int level) const {
    switch (level) {
        case 1: case 2: case 3: case 4: return patrolagentscript.get();
        case 5: return patrol5.get();
        case 6: return patrol6.get();
        case 7: return patrol7.get();
        case 8: return patrol8.get();
        case 9: return patrol9.get();
        case 10: return patrol10.get();
        default: return nullptr;
    }
}

std::vector<BotAgentBase*> script_controller::behaviours() const {
    std::vector<BotAgentBase*> out;
    for (BotAgentBase* b : std::initializer_list<BotAgentBase*>{patrolagentscript.get(), patrol7.get(), patrol5.get(),
                                                                patrol6.get(), patrol8.get(), patrol9.get(),
                                                                patrol10.get()})
        if (b) out.push_back(b);
    return out;
}

void script_controller::remove_unused(int level) {
    // behaviours() returns a separate list, so destroying components does not disturb the loop.
    for (BotAgentBase* b : behaviours())
        if (!b->serves_level(level)) world().destroy(b);
}

void script_controller::start() {
    agent = get_component<engine::NavMeshAgent>();
    // The agent starts switched off in every scene, the results scene included.
    if (agent) agent->set_enabled(false);
    levelint = world().active_scene_index();
    if (levelint == results_scene) {
        rb = get_component<engine::Rigidbody>();
        remove_unused(levelint);  // PatrolAgent10 keeps the state it has on the template
        return;
    }
    if (BotAgentBase* b = behaviour_for(levelint)) b->set_enabled(true);
    // Where it is still on the bot, PatrolAgent is enabled on the other levels too, beside the
    // level's own behaviour.
    if (patrolagentscript) patrolagentscript->set_enabled(true);
}

void script_controller::randomanimation() {
    if (BotAgentBase* b = behaviour_for(levelint)) {
        // The level number goes in first, so that the draw can already read it.
        b->levelint = levelint;
        b->randomanimation();
    }
}

void script_controller::startmove() {
    if (BotAgentBase* b = behaviour_for(levelint)) b->startmove();
}

void script_controller::update() {
    if (levelint == results_scene && rb) rb->add_force(engine::Vec3::up() * -gravityfloat);
}

void script_controller::on_collision_enter(const engine::Collision& c) {
    if (levelint != results_scene || !rb || !c.game_object || !c.game_object->compare_tag(tags::candybar)) return;
    // With gravityfloat at 1000, the push is 500 along negative z and the torque lies between -500
    // and 500 about that axis.
    float r = world().random().range(-0.5f, 0.5f);
    rb->add_force(engine::Vec3::forward() * (-gravityfloat * 0.5f));
    rb->add_torque(engine::Vec3::forward() * (-gravityfloat * r));
}

ENGINE_COMPONENT(script_controller)

}  // namespace game
