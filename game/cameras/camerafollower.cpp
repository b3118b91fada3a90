#include "game/cameras/camerafollower.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/core/tags.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

namespace {
constexpr int follow_level = 7;
}

void camerafollower::awake() {
    start_routine("bekletarget", bekletarget());
    cameralerptime = 0;
}

// Only the survival level's rig learns the follow point; elsewhere the late
// hand-over keeps waiting for it.
engine::Routine camerafollower::bekletarget() {
    co_await engine::wait(1.0f);
    if (levelint == scenes::survival_level && mainmanagerscript && mainmanagerscript->playerscript)
        cameraTarget = mainmanagerscript->playerscript->followtransform;
}

// --- intro flight ---

void camerafollower::fixed_update() {
    if (!inobserver || !camsecondpos) return;
    engine::Transform& rig = transform();
    engine::Vec3 goal = camsecondpos->transform().position();
    // Signed: a rig that starts past the goal along the course arrives at once.
    if (goal.z - rig.position().z <= lerpdivorced) {
        start_routine("bekletakip", bekletakip());
        if (camthirdpos) rig.set_position(camthirdpos->transform().position());
        world().log("inobserver == false");
        inobserver = false;
        return;
    }
    float dt = world().time().delta_time();
    rig.set_position(engine::lerp(rig.position(), goal, cameralerptime * dt));
    world().log("inobserver == true");
    if (cameralerptime < maxfloat) cameralerptime += cameralerpup_float * dt;
}

// --- hand-over ---

engine::Routine camerafollower::bekletakip() {
    co_await engine::next_frame();
    camerafollow = true;
    if (cameraTarget) offset = engine::Vec3::zero();
    else start_routine("checktransform", checktransform());
    co_await engine::wait(1.0f);
    if (mainmanagerscript) mainmanagerscript->inthebegining();
}

engine::Routine camerafollower::checktransform() {
    co_await engine::wait_until([this] { return bool(cameraTarget); });
    start_routine("bekletakip2", bekletakip2());
}

engine::Routine camerafollower::bekletakip2() {
    co_await engine::next_frame();
    camerafollow = true;
    if (cameraTarget) offset = cameraTarget->transform().position() - transform().position();
    else start_routine("checktransform", checktransform());
    co_await engine::wait(1.0f);
    if (mainmanagerscript) mainmanagerscript->inthebegining();
}

// --- follow: level 7 glides toward its point, without turning ---

void camerafollower::late_update() {
    if (!camerafollow || levelint != follow_level || !target) return;
    float dt = world().time().delta_time();
    transform().set_position(engine::lerp(transform().position(), target->transform().position(), followSpeed * dt));
}

ENGINE_COMPONENT(camerafollower)

}  // namespace game
