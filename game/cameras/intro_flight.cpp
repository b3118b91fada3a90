/*
 * Flies the rig in fixed steps until the derived class's arrived() says stop, then passes control
 * to a chain of routines. inobserver ends the flight and camerafollow marks the start of the
 * follow.
 */
#include "game/cameras/intro_flight.hpp"

#include "engine/core/world.hpp"
#include "game/flow/mainmanager.hpp"

namespace game {

void IntroFlightRig::fixed_update() {
    if (!inobserver || !camsecondpos) return;
    engine::Transform& rig = transform();
    engine::Vec3 goal = camsecondpos->transform().position();
    if (arrived(goal.z, rig.position().z)) {
        // The routine waits a frame before setting camerafollow, so the jump below comes first.
        start_routine("bekletakip", bekletakip());
        if (camthirdpos) rig.set_position(camthirdpos->transform().position());
        world().log("inobserver == false");
        inobserver = false;
        return;
    }
    float dt = world().time().delta_time();
    rig.set_position(engine::lerp(rig.position(), goal, cameralerptime * dt));
    world().log("inobserver == true");
    // The factor grows from 0 for a soft start; with the defaults it reaches 2 after about two
    // seconds and may pass it by one step.
    if (cameralerptime < maxfloat) cameralerptime += cameralerpup_float * dt;
}

engine::Routine IntroFlightRig::bekletakip() {
    co_await engine::next_frame();
    camerafollow = true;
    if (cameraTarget) offset = engine::Vec3::zero();
    else start_routine("checktransform", checktransform());
    // Runs in both cases, so the round control is told even while checktransform still waits.
    co_await engine::wait(1.0f);
    if (mainmanagerscript) mainmanagerscript->inthebegining();
}

engine::Routine IntroFlightRig::checktransform() {
    co_await engine::wait_until([this] { return bool(cameraTarget); });
    start_routine("bekletakip2", bekletakip2());
}

// The late hand-over keeps the rig where it is: the distance at this moment becomes the offset.
engine::Routine IntroFlightRig::bekletakip2() {
    co_await engine::next_frame();
    camerafollow = true;
    if (cameraTarget) offset = cameraTarget->transform().position() - transform().position();
    else start_routine("checktransform", checktransform());
    co_await engine::wait(1.0f);
    if (mainmanagerscript) mainmanagerscript->inthebegining();
}

}  // namespace game
