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

// --- follow: level 7 glides toward its point, without turning ---

void camerafollower::late_update() {
    if (!camerafollow || levelint != follow_level || !target) return;
    float dt = world().time().delta_time();
    transform().set_position(engine::lerp(transform().position(), target->transform().position(), followSpeed * dt));
}

ENGINE_COMPONENT(camerafollower)

}  // namespace game
