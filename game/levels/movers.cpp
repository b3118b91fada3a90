/*
 * Moves obstacles by writing their transforms. The pendulum computes its angle afresh from world
 * time, the spinners add a small turn per frame, and ObjectMovement runs one routine per leg, with
 * `moving` keeping update from starting another until that leg ends.
 */
#include "game/levels/movers.hpp"

#include <cmath>

#include "engine/core/world.hpp"

namespace game {

// --- Pendulum ---

void Pendulum::awake() {
    if (randomStart) random = world().random().range(0.0f, 1.0f);
}

void Pendulum::update() {
    const float t = float(world().time().time);
    // A random of 0.5 at speed 1.5 shifts the swing by 0.75 radians; two pendulums with equal
    // phase and limit stay in step.
    angle = limit * std::sin(t + random * speed);
    transform().set_local_rotation(engine::Quat::euler(0, 0, angle));
}

// --- ObjectMovement ---

void ObjectMovement::on_enable() {
    if (set_up_) return;
    set_up_ = true;
    // Stored once, since a later enable could find the object halfway along a leg.
    originalPosition = transform().local_position();
}

void ObjectMovement::update() {
    if (moving) return;
    const bool at_goal = (transform().local_position() - maxGoal).length() < 0.00001f;
    // Raised before the routine starts, because the leg itself clears it.
    moving = true;
    start_routine("leg", leg(at_goal ? originalPosition : maxGoal));
}

engine::Routine ObjectMovement::leg(engine::Vec3 end) {
    const engine::Vec3 from = transform().local_position();
    float elapsed = 0;
    while (elapsed < reachGoalInSeconds) {
        transform().set_local_position(engine::lerp(from, end, elapsed / reachGoalInSeconds));
        elapsed += world().time().delta_time();
        co_await engine::next_frame();
    }
    // The loop ends short of the full fraction, so this lands exactly on the end and lets the next
    // goal test succeed.
    transform().set_local_position(end);
    moving = false;
}

// --- spinners ---

void ObjectRotator::update() { transform().rotate(speed * world().time().delta_time()); }

void cekick_rotator::update() { transform().rotate({0, 0, speed * world().time().delta_time()}); }

ENGINE_COMPONENT(Pendulum)
ENGINE_COMPONENT(ObjectMovement)
ENGINE_COMPONENT(ObjectRotator)
ENGINE_COMPONENT(cekick_rotator)

}  // namespace game
