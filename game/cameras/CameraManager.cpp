/*
 * Moves the camera rig after the frame's updates, with a method chosen by level. Levels 1 to 9
 * trail the player's follow point while looking at `target`; level 10 glides toward `target`
 * itself. Character and scene events change the mode through `camerafollow` and `inslope`, which
 * late_update reads each frame. The blend speeds are kept between frames, so a change of mode
 * eases in.
 */
#include "game/cameras/CameraManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

namespace {
// Keeps a rotation's yaw and roll and levels its pitch.
engine::Quat without_pitch(engine::Quat q) {
    engine::Vec3 e = q.euler_angles();
    return engine::Quat::euler(0, e.y, e.z);
}

// Moves a speed toward its limit; within 1 of the limit it snaps onto it.
float approach(float current, float limit, float distance_to_limit, float t) {
    // The caller passes the distance signed so that it is positive on the approaching side. A
    // speed already past its limit gives a negative distance and snaps back at once.
    return distance_to_limit > 1 ? engine::lerp(current, limit, t) : limit;
}
}  // namespace

void CameraManager::awake() {
    start_routine("bekletarget", bekletarget());
    cameralerptime = 0;
}

engine::Routine CameraManager::bekletarget() {
    // The follow point is read one second after awake. On levels 1 to 9, follow_player waits until
    // `cameraTarget` is set.
    co_await engine::wait(1.0f);
    if (mainmanagerscript && mainmanagerscript->playerscript)
        cameraTarget = mainmanagerscript->playerscript->followtransform;
}

// --- follow ---

void CameraManager::late_update() {
    if (!camerafollow) return;
    float dt = world().time().delta_time();
    if (levelint >= 1 && levelint <= 9) {
        if (target && cameraTarget) follow_player(dt);
        if (levelint <= 5) {
            // Runs after follow_player, so the slope's tilt is blended over the rotation just set.
            // Levels 6 to 9 do not react to `inslope` here.
            if (inslope)
                transform().set_rotation(engine::lerp(transform().rotation(), slopedquaternion, followSpeed * dt));
            // Grows by 1 per second up to 5, so a start from 0 takes five seconds to reach full
            // speed.
            followSpeed = followSpeed < 5 ? followSpeed + dt : 5;
        }
    } else if (levelint == 10) {
        follow_slide(dt);
    }
}

engine::Quat CameraManager::look_at_target() const {
    return engine::Quat::look_rotation(target->transform().position() - transform().position());
}

void CameraManager::follow_player(float dt) {
    engine::Transform& rig = transform();
    // Comfort smoothing scales both turning and moving: 0 gives a factor of 1, 0.5 gives 0.625 and
    // 1 gives 0.25.
    const float glide = 1 - 0.75f * std::clamp(comfortsmoothing, 0.0f, 1.0f);
    if (!inrot) {
        // The turn speed falls back to `rotmin` with five times the blend rate used to climb to
        // `rotmax`.
        rotspeed = approach(rotspeed, rotmin, rotspeed - rotmin, rotmultiplier * 5 * dt);
        newRotation = comfortsteady ? without_pitch(look_at_target()) : look_at_target();
    } else {
        rotspeed = approach(rotspeed, rotmax, rotmax - rotspeed, rotmultiplier * dt);
        newRotation = without_pitch(look_at_target());
    }
    rig.set_rotation(engine::slerp(rig.rotation(), newRotation, rotspeed * glide * dt));

    movespeed = approach(movespeed, movemax, movemax - movespeed, rotmultiplier * dt);
    const engine::Transform& point = cameraTarget->transform();
    // The offset follows the point's own axes, so the camera swings round as the player turns.
    // Positive z puts it behind the point and positive y below it.
    engine::Vec3 wanted = point.position() - point.forward() * offset.z - point.up() * offset.y;
    rig.set_position(engine::slerp(rig.position(), wanted, dt * movespeed * glide));
}

void CameraManager::follow_slide(float dt) {
    engine::Transform& rig = transform();
    if (!inslope) {
        if (target) targetPosition2 = engine::lerp(rig.position(), target->transform().position(), followSpeed * dt);
        else targetPosition2 = rig.position();
    } else {
        // On the slope the rig heads for the fixed spot stored by setslopedVariables, not the
        // moving target.
        targetPosition2 = engine::lerp(rig.position(), slopedtarget, followSpeed * dt);
        rig.set_rotation(engine::lerp(rig.rotation(), slopedquaternion, followSpeed * dt));
    }
    rig.set_position(targetPosition2);
    followSpeed = followSpeed < 5 ? followSpeed + dt : 5;
}

// --- calls from the character and scene events ---

void CameraManager::jetset() {
    // The jump comes before the look, since look_at_target measures from the rig's current
    // position.
    if (cameraTarget) transform().set_position(cameraTarget->transform().position());
    if (target) newRotation = without_pitch(look_at_target());
    // With no target, the last computed rotation is applied again.
    transform().set_rotation(newRotation);
    camerafollow = true;
    world().log("jetset");
}

void CameraManager::setslopedVariables() {
    // Taken once, at the moment of the call: 3 units further along world z than the target.
    if (target) slopedtarget = target->transform().position() + engine::Vec3(0, 0, 3);
    slopedquaternion = engine::Quat::euler(-20, 0, 0);
    inslope = true;
}

void CameraManager::setresetVariables() { inslope = false; }
void CameraManager::setresetl8Variables() { inslope = false; }
void CameraManager::beklejet() { camerafollow = true; }

void CameraManager::FollowTarget(float d) {
    // `d` scales the blend: a follow speed of 2 and a `d` of 0.02 cover 0.04 of the gap.
    speed = followSpeed * d;
    if (target) transform().set_position(engine::lerp(transform().position(), target->transform().position(), speed));
    // Grows per call, not per second, and shares `followSpeed` with late_update.
    if (followSpeed < 6) followSpeed += 0.03f;
}

ENGINE_COMPONENT(CameraManager)

}  // namespace game
