/*
 * Launches a figure into the air, turns it to a tilted pose and keeps it sliding. Entering an l1
 * trigger starts bekleskyjump, which sets skyrot; that flag lets fixed_update turn the figure and
 * lets a ground contact count as a landing. The landing sets skyrotgrounded and starts
 * beklezfloat, which from then on only rewrites skyz for fixed_update to follow.
 */
#include "game/bots/patrol_agent10.hpp"

#include <array>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
const engine::Name run_param("run"), jump_param("jump"), skyfall_param("skyfall"), lookaround_param("lookaround");
// Idle moves 1..8 of the pre-start draw (0 looks around, 9..11 do nothing).
const std::array<engine::Name, 8> idle_triggers{
    engine::Name("handraising"), engine::Name("victory"), engine::Name("spinning"), engine::Name("soccerheader"),
    engine::Name("hook"), engine::Name("airsquat"), engine::Name("jabcross"), engine::Name("speedbag")};
constexpr float launch_pitch = -50;
}  // namespace

void PatrolAgent10::setup() {
    // The scene decides whether this figure feels gravity.
    const bool gravity_on = !rb || rb->use_gravity();
    // Gravity is read before this call and written back after it, so nothing the base set-up does
    // to the flag lasts.
    HexRunner::setup();
    if (rb) rb->set_use_gravity(gravity_on);
    if (agent) agent->set_enabled(false);
}

void PatrolAgent10::randomanimation() {
    const int draw = world().random().range(0, 12);
    engine::Animator* a = animator();
    if (!a) return;
    if (draw == 0) a->set_bool(lookaround_param, true);
    else if (draw <= int(idle_triggers.size())) a->set_trigger(idle_triggers[size_t(draw - 1)]);
}

void PatrolAgent10::makemove() {
    isstarted = true;
    if (world().random().range(0, 2) == 0) set_run(true);
    else if (engine::Animator* a = animator()) a->set_trigger(jump_param);
}

void PatrolAgent10::update() { landing_rule(); }

void PatrolAgent10::fixed_update() {
    run_step();
    if (!rb) return;
    const float h = world().time().delta_time();
    if (skyrotgrounded) {
        // Velocity is replaced on each step, so the sliding speed does not build up; the push
        // against the forward axis stands in for the world-down pull below.
        rb->set_velocity(transform().up() * skyvelocity);
        rb->add_force(-transform().forward() * gravityfloat);
    }
    // With skyrotlerp 5 and a 0.02 s step the factor is 0.1, a tenth of the remaining turn. skyrot
    // stays set after the landing, so later roll changes are followed too.
    if (skyrot)
        transform().set_rotation(
            engine::lerp(transform().rotation(), engine::Quat::euler(launch_pitch, 0, skyz), skyrotlerp * h));
    if (!skyrotgrounded) rb->add_force(engine::Vec3::down() * gravityfloat);
}

void PatrolAgent10::on_trigger_enter(engine::Collider& other) {
    HexRunner::on_trigger_enter(other);
    if (other.game_object().compare_tag(tags::l1)) start_routine("bekleskyjump", bekleskyjump());
}

void PatrolAgent10::on_collision_enter(const engine::Collision& c) {
    BotAgentBase::on_collision_enter(c);
    if (!skyrot || !c.game_object || !c.game_object->compare_tag(tags::ground)) return;
    if (rb) rb->set_velocity(engine::Vec3::zero());
    if (engine::Animator* a = animator()) a->set_bool(skyfall_param, true);
    skyrotgrounded = true;
    // Every such contact starts another loop: the roll then changes more often.
    start_routine("beklezfloat", beklezfloat());
}

engine::Routine PatrolAgent10::bekleskyjump() {
    set_run(false);
    if (engine::Animator* a = animator()) a->set_trigger(jump_param);
    if (rb) rb->add_relative_force(engine::Vec3(0, 800 * jumpfloat, 400 * jumpfloat));
    // A floor contact during these 0.4 s is no landing, because on_collision_enter ignores ground
    // until skyrot is set.
    co_await engine::wait(0.4f);
    skyrot = true;
}

engine::Routine PatrolAgent10::beklezfloat() {
    engine::Random& random = world().random();
    while (true) {
        co_await engine::wait(float(random.range(1, 3)));
        // Whole-number ranges leave out their upper bound: the roll becomes 10 to 14, -4 to 4 or
        // -14 to -10 degrees, with equal chance.
        switch (random.range(0, 3)) {
            case 0: skyz = float(random.range(10, 15)); break;
            case 1: skyz = random.range(-4.0f, 4.0f); break;
            default: skyz = float(random.range(-14, -9)); break;
        }
    }
}

ENGINE_COMPONENT(PatrolAgent10)

}  // namespace game
