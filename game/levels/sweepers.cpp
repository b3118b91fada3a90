/*
 * Turns sweepers with the physics step and passes their hits on to the runners. Rotator moves its
 * body while both of its flags are set. Bounce chooses a reaction by level, propeller mode and
 * runner tag, then leaves the motion to the runner's own kick method. Bounce2 acts on the touched
 * rigidbody directly.
 */
#include "game/levels/sweepers.hpp"

#include "engine/core/world.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/core/tags.hpp"
#include "game/levels/bot_calls.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

// --- Rotator ---

void Rotator::on_enable() {
    if (set_up_) return;
    set_up_ = true;
    rb = get_component<engine::Rigidbody>();
    // Rotfloat is read once here, so changing it later does not alter the speed.
    m_EulerAngleVelocity = {0, 0, rotfloat};
}

void Rotator::on_trigger_enter(engine::Collider& other) {
    // Camera volumes crossed before the round starts the sweeper are ignored, leaving isvisible as
    // it was.
    if (!isrotate) return;
    const engine::Name t = other.game_object().tag();
    if (t == tags::camfront) isvisible = true;
    if (t == tags::camback) isvisible = false;
}

void Rotator::fixed_update() {
    if (!isvisible || !isrotate || !rb) return;
    // At -100 degrees per second, a 0.02 second step turns the body by -2 degrees.
    const engine::Quat turn = engine::Quat::euler(m_EulerAngleVelocity * world().time().delta_time());
    // Multiplying on the right applies the turn in the body's own frame, so a tilted sweeper still
    // spins about its own axis.
    rb->move_rotation(rb->rotation() * turn);
}

// --- Bounce ---

void Bounce::on_collision_enter(const engine::Collision& c) {
    if (!c.game_object) return;
    engine::GameObject& other = *c.game_object;
    const bool is_bot = other.tag() == tags::Bot, is_player = other.tag() == tags::Player;
    if (!is_bot && !is_player) return;
    const engine::Vec3 right = transform().right();

    // Level 6 is settled first because its bots carry PatrolAgent6 and its player takes a
    // different kick. Propeller mode does nothing in this level.
    if (levelint == 6) {
        if (bouncepervane) return;
        if (is_bot) {
            if (auto* bot = other.get_component<PatrolAgent6>()) {
                bot_calls::rotkick(*bot, right, force);
                bouncegame = bot;
            }
        } else if (auto* player = other.get_component<CharacterControls>()) {
            player->swingballkick(right, force);
        }
        return;
    }
    // Plain sweepers throw along their right axis whatever pervane_counterclock says.
    if (!bouncepervane) {
        if (is_bot) {
            if (auto* bot = other.get_component<PatrolAgent>()) bot_calls::rotkick(*bot, right, force);
        } else if (auto* player = other.get_component<CharacterControls>()) {
            player->playerkick(right, force);
        }
        return;
    }
    // A clockwise propeller throws the other way round.
    const engine::Vec3 direction = pervane_counterclock ? right : -right;
    if (is_bot) {
        if (auto* bot = other.get_component<PatrolAgent>()) bot_calls::pervanekick(*bot, direction, force);
    } else if (auto* player = other.get_component<CharacterControls>()) {
        player->pervaneplayerkick(direction, force);
    }
}

// --- Bounce2 ---

void Bounce2::on_collision_enter(const engine::Collision& c) {
    // The rigidbody test comes last and guards both calls below, as a tagged object may have no
    // body.
    if (!c.game_object || c.game_object->tag() != tags::Car || !c.rigidbody) return;
    c.rigidbody->add_force(-transform().right() * force);
    c.rigidbody->add_torque(transform().up() * force);
}

ENGINE_COMPONENT(Rotator)
ENGINE_COMPONENT(Bounce)
ENGINE_COMPONENT(Bounce2)

}  // namespace game
