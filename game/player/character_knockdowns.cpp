// The knock-down family the obstacles call, the recovery calls that give the
// body back its frozen rotation, and the timed pushes of the side bumpers.
#include <algorithm>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

using engine::ForceMode;
using engine::Vec3;

namespace {
constexpr float kRecoverDelay = 1.5f;
constexpr float kCandyRecoverDelay = 1.0f;
constexpr int kCandyLevel = 7;  // the bomb field throws candy-bar hits twice as far and gets up its own way
}  // namespace

// --- shared steps ---

void CharacterControls::knocked_down() {
    inbounce = true;
    painsoundplay();
    kicksoundplay();
}

void CharacterControls::set_camera_inrot(bool on) {
    if (cammanager) cammanager->inrot = on;
}

void CharacterControls::kick() {
    if (rb) rb->set_constraints(engine::ConstraintsNone);
    invoke("beklekalk", kRecoverDelay);
}

void CharacterControls::readywallkick() {
    if (rb) rb->set_constraints(engine::ConstraintsNone);
    invoke("beklewallkalk", kRecoverDelay);
}

void CharacterControls::cheesewaitkick() {
    if (rb) {
        rb->set_constraints(engine::ConstraintsNone);
        rb->set_constraints(engine::FreezeRotationX);
    }
    invoke("beklekalk", kRecoverDelay);
}

// --- the family ---

void CharacterControls::bombkontrol() {
    knocked_down();
    kick();
}

void CharacterControls::playerkick(Vec3 forcedirect, float forcebounce) {
    knocked_down();
    set_camera_inrot(false);
    kick();
    if (!rb) return;
    rb->add_relative_force(Vec3::up() * (8 * rotkickforce));
    newkickpos = transform().position() - Vec3(0, 125, 0);
    rb->add_force_at_position(forcedirect * forcebounce, newkickpos);
}

void CharacterControls::pervaneplayerkick(Vec3 forcedirect, float forcebounce) {
    knocked_down();
    set_camera_inrot(false);
    kick();
    if (rb) rb->add_force(forcedirect * (7 * forcebounce));
}

void CharacterControls::swingballkick(Vec3 forcedirect, float forcebounce) {
    knocked_down();
    if (rb) {
        rb->set_constraints(engine::ConstraintsNone);
        rb->set_velocity(rb->velocity() + Vec3(forcedirect.x * 5, 0, forcedirect.z * 5));
        newkickpos = transform().position() + Vec3(0, 10, 0);
        rb->add_force_at_position(forcedirect * forcebounce, newkickpos);
    }
    cancel_invoke("beklekickkalk");
    invoke("beklekickkalk", kRecoverDelay);
}

void CharacterControls::playerballkick() {
    knocked_down();
    newkickpos = transform().position() - Vec3(0, 125, 0);
    kick();
    if (!rb) return;
    rb->set_constraints(engine::ConstraintsNone);
    rb->set_use_gravity(true);
    rb->add_force(Vec3::forward() * -kickforce);
    rb->add_force(Vec3::up() * (-kickforce * 3));
    rb->add_torque(Vec3::forward() * (-10000 * kickforce));
}

void CharacterControls::wallkick() {
    knocked_down();
    if (rb) rb->set_velocity({});
    readywallkick();
    if (!rb) return;
    rb->add_force(Vec3::forward() * -rotkickforce);
    // The torque (own forward x -10000 x kickforce) saturates the roll at the body's top angular
    // speed at once; the roll is set to that directly, because the physics clamps a spin only
    // after its contact solver and a torque this size against the door flings the runner away.
    rb->set_angular_velocity(transform().forward() * -rb->max_angular_velocity());
}

void CharacterControls::candybarHitPlayer(Vec3 velocityF, float /*time*/) {
    if (inbounce) return;
    const bool bomb_field = levelint == kCandyLevel;
    if (bomb_field) {
        cancel_invoke("bekle7kalk");
    } else {
        cancel_invoke("beklekalk");
        cancel_invoke("beklekalkcandy");
    }
    inbounce = true;
    store_push(velocityF);
    if (rb) {
        rb->set_constraints(engine::ConstraintsNone);
        rb->set_constraints(engine::FreezeRotationX | engine::FreezeRotationZ);
        const float b = bomb_field ? 10.0f : 5.0f;
        rb->set_velocity(rb->velocity() + Vec3(hitDir.x * b, 0, hitDir.z * b));
        const float s = world().random().range(0, 2) == 0 ? 1.0f : -1.0f;
        rb->add_relative_torque(Vec3::up() * (500 * s), ForceMode::Impulse);
    }
    invoke(bomb_field ? "bekle7kalk" : "beklekalkcandy", kCandyRecoverDelay);
}

void CharacterControls::cheesekick(Vec3 forcedirect) {
    knocked_down();
    cheesewaitkick();
    if (rb) rb->add_force(forcedirect * rotkickforce);
}

void CharacterControls::loserkick() {
    if (!rb) return;
    rb->set_constraints(engine::ConstraintsNone);
    rb->set_use_gravity(true);
    rb->add_relative_force(Vec3::forward() * -kickforce);
    rb->add_relative_torque(Vec3::right() * (5 * -kickforce));
}

// --- recovery ---

void CharacterControls::get_up(bool reset_camera) {
    inbounce = false;
    // Freezing keeps the tilt; the turning step rights the body once the stick moves.
    if (rb) rb->set_constraints(engine::FreezeRotation);
    if (reset_camera && cammanager) {
        cammanager->rotspeed = cammanager->rotmin;
        cammanager->inrot = true;
    }
}

void CharacterControls::beklekalk() { get_up(true); }
void CharacterControls::beklekalkcandy() { get_up(true); }
void CharacterControls::bekle7kalk() { get_up(true); }
void CharacterControls::beklewallkalk() { get_up(true); }
void CharacterControls::beklekickkalk() { get_up(false); }
void CharacterControls::beklemove() { get_up(false); }

engine::Routine CharacterControls::CheckGrounded() {
    co_await engine::wait_until([this] { return isgrounded; });
    beklekalk();
}

// --- timed pushes ---

void CharacterControls::store_push(Vec3 velocityF) {
    pushForce = velocityF.length();
    pushDir = velocityF.normalized();
}

void CharacterControls::HitPlayerforjump(Vec3 velocityF, float time) {
    if (rb) rb->set_velocity(velocityF);
    store_push(velocityF);
    start_routine("Decrease", Decrease(pushForce, time));
    start_routine("bekletork", bekletork(torkfloat, time));
}

void CharacterControls::swingballHitPlayer(Vec3 velocityF, float time) {
    store_push(velocityF);
    start_routine("DecreaseBall", DecreaseBall(pushForce, time));
}

engine::Routine CharacterControls::Decrease(float value, float duration) {
    // A second push begun while one runs: whichever ends first leaves steering off for the other.
    if (isStuned) wasStuned = true;
    canMove = false;
    isStuned = true;
    float t = 0;
    const float rate = duration > 0 ? value / duration : 0;
    while (t < duration) {
        co_await engine::next_frame();
        const float dt = world().time().delta_time();
        if (!slide) pushForce = std::max(pushForce - dt * rate, 0.0f);
        if (rb) rb->add_force({0, -gravity * rb->mass(), 0});
        t += dt;
    }
    if (wasStuned) {
        wasStuned = false;
    } else {
        canMove = true;
        isStuned = false;
    }
}

engine::Routine CharacterControls::DecreaseBall(float value, float duration) { return Decrease(value, duration); }

engine::Routine CharacterControls::bekletork(float value, float duration) {
    float t = 0;
    while (t < duration) {
        co_await engine::next_frame();
        // The world up axis handed to a relative force: it tips the push the way the body leans.
        if (rb) rb->add_relative_force(transform().up() * value);
        t += world().time().delta_time();
    }
}

}  // namespace game
