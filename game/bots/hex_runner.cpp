/*
 * Prepares a hex-floor bot's size and ground probe, staggers its start and sets its speed on the
 * floor. setup() has to run first: it measures distToGround, which sets the ray length of
 * IsGrounded(), and builds rotvector, which run_step() uses. landing_rule() and run_step() both
 * depend on IsGrounded(), which reuses its last answer while neither the bot nor the floor has
 * changed.
 */
#include "game/bots/hex_runner.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "game/core/tags.hpp"
#include "game/levels/hexcontroller.hpp"

namespace game {

namespace {
const engine::Name run_param("run");

void switch_off(const engine::Ref<engine::GameObject>& o) {
    if (engine::GameObject* g = o.get()) g->set_active(false);
}
}  // namespace

void HexRunner::setup() {
    transform().set_local_scale(engine::Vec3::one() * start_scale());
    BotAgentBase::setup();
    // run_step() reads this vector, so a later change of normalvelocity alone does not change the
    // speed.
    rotvector = engine::Vec3(0, 0, normalvelocity);
    if (auto* capsule = get_component<engine::CapsuleCollider>()) {
        // Measured from the component, not from physics: the new scale has not reached the body yet.
        float scale_y = std::fabs(transform().lossy_scale().y);
        // A capsule is never shorter than twice its radius, hence the max. Height 2, radius 0.5
        // and scale 1.5 give 1.5.
        distToGround = std::max(capsule->height(), 2 * capsule->radius()) * 0.5f * scale_y;
    }
    switch_off(groundkontroldefoult);
    switch_off(groundkontrolyeni);
    switch_off(silindirkontrol);
    if (rb) massfloat = rb->mass();
}

bool HexRunner::IsGrounded() const {
    // The template's origin is at the feet: the ray starts at the capsule's centre, so
    // distToGround + 0.05 reaches just below the feet.
    engine::Vec3 from = transform().position();
    if (auto* capsule = get_component<engine::CapsuleCollider>()) from = transform().transform_point(capsule->center());
    const uint64_t floors = hexcontroller::floor_changes();
    // The position must match exactly; the smallest move casts a new ray.
    if (ground_.valid && ground_.from == from && ground_.floors == floors) return ground_.grounded;
    ground_ = {true,
               engine::physics::raycast(world(), from, engine::Vec3::down(), distToGround + 0.05f,
                                        layers::mask(layers::floor)),
               from, floors};
    return ground_.grounded;
}

void HexRunner::startmove() { start_routine("waitmove", waitmove()); }

engine::Routine HexRunner::waitmove() {
    co_await engine::wait(world().random().range(0.0f, 0.2f));
    makemove();
}

void HexRunner::landing_rule() {
    if (!IsGrounded()) {
        grounddetect = true;
        return;
    }
    // Before the start grounddetect stays set, so the run clip begins on the first grounded frame
    // after isstarted.
    if (grounddetect && isstarted) {
        if (melloanimator) melloanimator->set_bool(run_param, true);
        grounddetect = false;
    }
}

void HexRunner::run_step() {
    // The whole velocity is replaced, vertical part included, so doing this in the air would
    // cancel a jump or fall.
    if (rb && isstarted && IsGrounded()) rb->set_velocity(transform().transform_direction(rotvector));
}

void HexRunner::on_trigger_enter(engine::Collider& other) {
    BotAgentBase::on_trigger_enter(other);
    if (other.game_object().compare_tag(tags::triggerhex))
        if (hexcontroller* tile = tile_of(other.game_object())) tile->play_fall();
}

}  // namespace game
