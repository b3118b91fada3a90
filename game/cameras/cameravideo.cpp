/*
 * Two delayed calls prepare the shot while a per-frame update moves the camera. They share target:
 * the update does nothing until bekletarget has found the player.
 */
#include "game/cameras/cameravideo.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
constexpr float track_x = -7;
constexpr float track_y = 0;
constexpr float recording_intensity = 0.5f;
}  // namespace

void cameravideo::start() {
    invoke("bekletarget", 1);
    invoke("beklecamera", 4);
}

void cameravideo::bekletarget() {
    target = world().find_with_tag(tags::Player);
    if (target && settransform) target->transform().set_position(settransform->transform().position());
    // Straight down, so the side view shows the runner without long shadows across the course.
    if (lighttransform) lighttransform->transform().set_rotation(engine::Quat::euler(90, 0, 0));
    if (mainlight) mainlight->intensity = recording_intensity;
}

void cameravideo::beklecamera() {
    if (maincamera) maincamera->set_active(false);
}

void cameravideo::update() {
    if (!target) return;
    float dt = world().time().delta_time();
    // Only z comes from the player, so his jumps and sidesteps never move the camera.
    faketransform = {track_x, track_y, target->transform().position().z};
    // Closes a share of the remaining gap: at 60 frames per second, 2 / 60 or about 3% a frame, so
    // the camera trails a running player.
    transform().set_position(engine::lerp(transform().position(), faketransform, lerpfloat * dt));
}

ENGINE_COMPONENT(cameravideo)

}  // namespace game
