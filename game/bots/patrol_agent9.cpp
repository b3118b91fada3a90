/*
 * Steers a bot over a floor with holes from three hole flags and makes it jump when it is trapped
 * or stalled. holecontrol turns the flags into a heading in director and a rate in rotlerpfloat,
 * which steer applies each frame. If all three flags stay set, checktohole counts down and calls
 * deadturn, which picks a target rotation for dead_turn_step and arms indeadjump after a short
 * delay. The stall watch arms the same flag, and update turns it into a jump once the bot is
 * grounded.
 */
#include "game/bots/patrol_agent9.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/deaddetector.hpp"

namespace game {

namespace {
const engine::Name run_param("run");
constexpr float dead_turn_degrees = 130;
constexpr float turn_step_degrees = 500;  // per second: how far ahead of the bot a turn's target lies
constexpr float stall_speed = 0.5f;

float yaw_of(engine::Quat q) { return q.euler_angles().y; }
}  // namespace

void PatrolAgent9::setup() {
    HexRunner::setup();
    if (engine::GameObject* probes = hexdetector.get()) probes->set_active(true);
}

void PatrolAgent9::makemove() {
    isstarted = true;
    // The draw is 0 or 1, so the bot starts with its run flag on half the time.
    set_run(world().random().range(0, 2) == 0);
    if (rb) rb->set_use_gravity(true);
}

// Returns a reference so that the caller can write the flag through it; a side other than 0 or 1
// gives the right flag.
int& PatrolAgent9::hole_flag(int side) { return side == 0 ? leftint : side == 1 ? frontint : rightint; }

// --- hole decisions ---

int PatrolAgent9::side_from_last() {
    // Picks the side opposite to whatislast: 2 gives left, 0 gives right, and the starting value 1
    // a coin toss. It never returns 1, so the result is a turn in every case.
    if (whatislast == 2) return 0;
    if (whatislast == 0) return 2;
    return world().random().range(0, 2) == 0 ? 0 : 2;
}

void PatrolAgent9::holecontrol() {
    // Only a hole ahead asks for a decision; a turn once set lasts until the next one.
    if (frontint != 1) return;
    // A flag of 0 means no hole on that side. With front and left at 1 and right at 0, for
    // example, the third case turns right.
    if (leftint == 0 && rightint == 0) makedecision();
    else if (leftint == 0) turnleft();
    else if (rightint == 0) turnright();
    else {
        director = side_from_last();
        // Whole numbers from 15 to 19, a sharper turn than the 5 to 9 that makedecision draws when
        // both sides are free.
        rotlerpfloat = float(world().random().range(15, 20));
        start_routine("checktohole", checktohole());
    }
}

void PatrolAgent9::makedecision() {
    director = side_from_last();
    rotlerpfloat = float(world().random().range(5, 10));
}

void PatrolAgent9::turnleft() {
    director = 0;
    rotlerpfloat = world().random().range(turnminfloat, turnmaxfloat);
}

void PatrolAgent9::turnright() {
    director = 2;
    rotlerpfloat = world().random().range(turnminfloat, turnmaxfloat);
}

// --- trapped ---

engine::Routine PatrolAgent9::checktohole() {
    timer = timerreset;
    while (frontint == 1 && rightint == 1 && leftint == 1) {
        // The countdown starts from timerreset and the loop ends as soon as one flag clears. Once
        // the timer has run out it stays at 0, so deadturn runs on each further frame in which all
        // three flags are still set.
        if (timer > 0) {
            timer -= world().time().delta_time();
        } else {
            timer = 0;
            deadturn();
        }
        co_await engine::next_frame();
    }
}

void PatrolAgent9::deadturn() {
    if (engine::GameObject* o = deadhexadetector.get()) o->set_active(false);
    // This only arms the jump 0.2 s later; update carries it out when the bot is grounded.
    invoke("bekledetect", 0.2f);
    // Each flag first holds what its side probe reports and then tells dead_turn_step which target
    // to turn to. A missing probe counts as no hole.
    sahexatojump = sadetector && sadetector->detector();
    sohexatojump = sodetector && sodetector->detector();
    const engine::Vec3 e = transform().euler_angles();
    // A hole on the right turns the bot left: from yaw 200 the target is 70. A hole on the left
    // adds the same angle, giving 330.
    const engine::Quat away_from_right = engine::Quat::euler(e.x, e.y - dead_turn_degrees, e.z);
    const engine::Quat away_from_left = engine::Quat::euler(e.x, e.y + dead_turn_degrees, e.z);
    if (sahexatojump && !sohexatojump) {
        deadquatsa = away_from_right;
    } else if (sohexatojump && !sahexatojump) {
        deadquatso = away_from_left;
    } else if (!sahexatojump) {
        if (world().random().range(0, 2) == 0) {
            sahexatojump = true;
            deadquatsa = away_from_right;
        } else {
            sohexatojump = true;
            deadquatso = away_from_left;
        }
    } else {
        // Holes on both sides as well: no way is better, the bot jumps the way it faces.
        deadquatsa = deadquatso = transform().rotation();
    }
    deaddetectturn = true;
}

void PatrolAgent9::bekledetect() {
    indeadjump = true;
    if (engine::GameObject* o = deadhexadetector.get()) o->set_active(false);
}

void PatrolAgent9::botdeadjump() {
    if (rb) rb->add_force(transform().up() * (700 * jumpfloat));
    engine::Vec3 feet = dusttransform ? dusttransform->transform().position() : transform().position();
    engine::pool::spawn(world(), "jumppart", feet);
    set_run(false);
    request_sound(&botsoundmanager::jumpsoundplay, "jump");
    invoke("beklezforce", 0.2f);
}

void PatrolAgent9::beklezforce() {
    // Runs 0.2 s after the upward force and uses the direction the bot faces by then, not the one
    // it had at lift-off.
    if (rb) rb->add_force(transform().forward() * (200 * jumpfloat));
}

// --- every frame ---

void PatrolAgent9::update() {
    const float dt = world().time().delta_time();
    stall_watch(dt);
    if (deaddetectturn) dead_turn_step(dt);
    landing_rule();
    steer(dt);
    // A request made in the air waits here until the bot is grounded. Setting director to 1 ends
    // any turn before the jump, and clearing the flag keeps one request to one jump.
    if (indeadjump && IsGrounded()) {
        director = 1;
        botdeadjump();
        indeadjump = false;
    }
}

void PatrolAgent9::stall_watch(float dt) {
    if (!isstarted || !rb || rb->velocity().length() >= stall_speed) return;
    // timerdead starts at 0, so the first slow frame after the start arms a jump at once. After
    // that, timerdeadreset seconds of slow frames must add up; faster frames pause the count
    // without resetting it.
    if (timerdead <= 0) {
        indeadjump = true;
        timerdead = timerdeadreset;
    } else {
        timerdead -= dt;
    }
}

void PatrolAgent9::dead_turn_step(float dt) {
    // Signed differences of yaws in [0, 360): a target across the seam passes the test at once.
    const float t = rotlerpfloat * 4 * dt;
    if (sahexatojump) {
        // Turning from yaw 200 to 70 starts at a difference of 130 and snaps to the target once 1
        // or less is left. From yaw 100 the target of -30 reads as 330, so the difference is -230
        // and the bot snaps at once.
        if (yaw_of(transform().rotation()) - yaw_of(deadquatsa) <= 1) {
            transform().set_rotation(deadquatsa);
            deaddetectturn = false;
            sahexatojump = false;
        } else {
            transform().set_rotation(engine::slerp(transform().rotation(), deadquatsa, t));
        }
    }
    if (sohexatojump) {
        if (yaw_of(deadquatso) - yaw_of(transform().rotation()) <= 1) {
            transform().set_rotation(deadquatso);
            deaddetectturn = false;
            sohexatojump = false;
        } else {
            transform().set_rotation(engine::slerp(transform().rotation(), deadquatso, t));
        }
    }
}

void PatrolAgent9::steer(float dt) {
    if (director == 1) return;
    const float yaw = yaw_of(transform().rotation());
    if (director == 0) {
        // The target moves along with the bot, so the turn goes on until director changes. In a
        // 0.02 s frame it lies 10 degrees ahead, and a rotlerpfloat of 5 covers a tenth of that, 1
        // degree.
        soquat = engine::Quat::euler(0, yaw - turn_step_degrees * dt, 0);
        transform().set_rotation(engine::slerp(transform().rotation(), soquat, rotlerpfloat * dt));
    } else if (director == 2) {
        saquat = engine::Quat::euler(0, yaw + turn_step_degrees * dt, 0);
        transform().set_rotation(engine::slerp(transform().rotation(), saquat, rotlerpfloat * dt));
    }
}

// --- every physics step ---

void PatrolAgent9::fixed_update() {
    run_step();
    // Extra weight along the bot's own down axis, on top of the body's gravity.
    if (rb) rb->add_force(-transform().up() * gravityfloat);
}

ENGINE_COMPONENT(PatrolAgent9)

}  // namespace game
