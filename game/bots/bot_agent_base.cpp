/*
 * Drives a bot in one of two modes: a navmesh agent steers it, or its rigid body flies and tumbles
 * under forces. The flag inagent says which mode holds, and the steering methods and get-ups
 * branch on it. A knock frees the body, switches the agent off and schedules a get-up by name; the
 * get-up enables the agent again and sets a new destination. Because timers are known by name, a
 * later hit or a respawn can cancel a pending get-up. Steering needs the agent enabled and on the
 * mesh first, so those steps come before any new target.
 */
#include "game/bots/bot_agent_base.hpp"

#include <cmath>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/targets.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
const engine::Name run_param("run");
}

// Null entries are skipped, so a group of nothing but nulls also gives -1. Squared distances 9, 4,
// 4 give index 1.
int target_rules::closest(const BotAgentBase::Group& group, engine::Vec3 from) {
    int best = -1;
    float best_d = 0;
    for (int i = 0; i < int(group.size()); ++i) {
        if (!group[i]) continue;
        float d = (group[i]->transform().position() - from).sqr_length();
        // The test best < 0 admits the first live point at any distance; without it the starting
        // best_d of 0 would reject every point.
        if (best < 0 || d < best_d) best = i, best_d = d;
    }
    return best;
}

void BotAgentBase::on_enable() {
    if (set_up_) return;
    // Set for good: enabling the bot again later leaves its respawn position and mode as they are.
    set_up_ = true;
    setup();
}

void BotAgentBase::setup() {
    inagent = false;
    checkPoint = transform().position();
    // A part set on the template wins; the lookup only fills an empty reference.
    if (!rb) rb = get_component<engine::Rigidbody>();
    if (!agent) agent = get_component<engine::NavMeshAgent>();
    if (rb) {
        rb->set_use_gravity(true);
        freeze_rotation();
    }
    targetscript = world().find_object_of_type<targets>();
    if (agent) agent->set_auto_braking(false);
    // Worked out once here: mass 1 with the default gravity 10 and factor 0.5 gives 5. A later
    // change of mass or gravity does not reach it by itself.
    if (rb) gravityfloat = rb->mass() * gravity * gravity_factor();
}

void BotAgentBase::randomanimation() { (void)world().random().range(0, 12); }

void BotAgentBase::startmove() { start_routine("waitmove", waitmove()); }

// The random wait staggers the departures.
engine::Routine BotAgentBase::waitmove() {
    co_await engine::wait(world().random().range(0.0f, 0.2f));
    if (rb) rb->set_use_gravity(true);
    // Mode flag and agent come before setposes, because the steering calls wait or return while
    // either is off.
    inagent = true;
    isstart = true;
    if (agent) agent->set_enabled(true);
    setposes();
}

void BotAgentBase::renderkapat() {
    for (auto* r : {bodyrenderer.get(), glassrenderer.get(), bagrenderer.get()})
        if (r) r->set_enabled(false);
}

void BotAgentBase::loserkick() {
    inagent = false;
    if (!rb) return;
    rb->set_use_gravity(true);
    rb->set_constraints(engine::ConstraintsNone);
    rb->add_force(transform().forward() * kickforce);
    rb->add_torque(transform().right() * (50 * kickforce));
}

// Launch speed that just reaches jumpHeight under the bot's own gravity field: the defaults 2 and
// 10 give √40, about 6.3.
float BotAgentBase::CalculateJumpVerticalSpeed() const { return std::sqrt(2 * jumpHeight * gravity); }

// --- mode switches and shared pieces ---

void BotAgentBase::agent_on() {
    // An up.y below 0.5 means a tilt of more than 60 degrees. The outcome of stand_on_mesh is not
    // consulted: the agent is enabled and the mode flag set either way.
    if (agent && !agent->enabled()) {
        // A bot that lands on its back has its pivot too high above the floor for the agent to
        // take hold: stood up on the mesh below it first, it runs on instead of lying there for good.
        if (knock_rules().agent_on_stands_up && transform().up().y < 0.5f) stand_on_mesh();
        agent->set_enabled(true);
    }
    inagent = true;
}

void BotAgentBase::agent_off() {
    if (agent && agent->enabled()) agent->set_enabled(false);
    inagent = false;
}

void BotAgentBase::freeze_rotation() {
    if (rb) rb->set_constraints(engine::FreezeRotation);
}

void BotAgentBase::free_body_for_jump() {
    sloped = false;
    if (!rb) return;
    rb->set_use_gravity(true);
    rb->set_kinematic(false);
    rb->set_constraints(engine::ConstraintsNone);
    freeze_rotation();
}

void BotAgentBase::set_run(bool on) {
    // Only the change reaches the animator: a set restarts the clip.
    if (melloanimator && melloanimator->get_bool(run_param) != on) melloanimator->set_bool(run_param, on);
}

void BotAgentBase::jump_effects() {
    engine::Vec3 feet = dusttransform ? dusttransform->transform().position() : transform().position();
    engine::pool::spawn(world(), "jumppart", feet);
    set_run(true);
    request_sound(&botsoundmanager::jumpsoundplay, "jump");
}

void BotAgentBase::steer_to_last_point() {
    // With any of these missing the call changes nothing, so the agent keeps the destination it
    // had.
    if (points.empty() || !points.back() || !agent || !agent->enabled() || !agent->is_on_navmesh()) return;
    agent->set_destination(points.back()->transform().position());
}

void BotAgentBase::request_sound(void (botsoundmanager::*play)(), const char* sound) {
    if (!nearplayer || !soundmanager) return;
    (soundmanager.get()->*play)();
    if (world().trace().enabled())
        world().trace().emit("bot_sound", {{"object", game_object().name()}, {"sound", sound}});
}

// On false the transform is untouched, so a caller can try again later from the same pose.
bool BotAgentBase::stand_on_mesh() {
    // Measured from the body's centre: a bot lying on its back has its pivot high above the floor.
    const engine::Vec3 centre = rb ? rb->world_center_of_mass() : transform().position();
    engine::Vec3 on_mesh;
    if (!engine::navigation::sample_position(world(), centre, 3.0f, &on_mesh)) return false;
    // The sample may lie up to 3 units off in any direction; this keeps the bot from jumping
    // sideways. An offset of (0.8, 0.8) is about 1.13 and is refused.
    if (std::hypot(on_mesh.x - centre.x, on_mesh.z - centre.z) > 1.0f) return false;
    // Upright on that point, still facing its way, so the agent takes hold as it is enabled.
    engine::Vec3 f = transform().forward();
    // With forward nearly vertical its flat part gives no heading, so the up axis supplies it. On
    // its back forward points up (f.y = 1) and the heading is -up; face down it is +up.
    if (std::hypot(f.x, f.z) < 1e-3f) f = transform().up() * -std::copysign(1.0f, f.y);
    transform().set_rotation(engine::Quat::look_rotation({f.x, 0, f.z}));
    transform().set_position(on_mesh);
    return true;
}

void BotAgentBase::ground_contact_begins() {
    ++ground_contacts_;
    isgrounded = true;
}

void BotAgentBase::ground_contact_ends() {
    // Stops an unmatched exit from taking the count below zero, after which the test for exactly 0
    // could miss the last real exit.
    if (ground_contacts_ > 0) --ground_contacts_;
    if (ground_contacts_ == 0) isgrounded = false;
}

// --- steering ---

void BotAgentBase::godirectnext() {
    if (!inagent) {
        // Airborne or knocked: the pick is taken up once the bot is back in agent mode.
        start_routine("CheckGrounded", CheckGrounded());
        return;
    }
    if (points.empty() || !points[0]) {
        world().log("You must setup at least one destination point");
        return;
    }
    if (!agent || !agent->enabled() || !agent->is_on_navmesh()) return;
    agent->set_destination(points[0]->transform().position());
    world().log("gotonext_point");
}

engine::Routine BotAgentBase::CheckGrounded() {
    // Waits for agent mode, not for isgrounded. The target is read only afterwards, so a list
    // changed in the meantime counts.
    co_await engine::wait_until([this] { return inagent; });
    godirectnext();
}

void BotAgentBase::GoToNextPoint() {
    // A refused call leaves the index alone, so the same point is tried next time. Past the last
    // point the calls do nothing; there is no wrap to the start.
    if (!inagent || destinationPoint >= int(points.size()) || !points[destinationPoint]) return;
    if (!agent || !agent->enabled() || !agent->is_on_navmesh()) return;
    agent->set_destination(points[destinationPoint]->transform().position());
    ++destinationPoint;
}

void BotAgentBase::update() {
    if (isstart && agent && agent->enabled() && agent->velocity().length() > 0.01f) set_run(true);
}

// --- knock-down family ---

void BotAgentBase::kick() {
    if (rb) {
        rb->set_constraints(engine::ConstraintsNone);
        rb->set_use_gravity(true);
    }
    if (inagent) {
        // Must come before agent_off, since the halt is only given to an enabled agent.
        if (knock_rules().kick_stops_agent && agent && agent->enabled()) agent->set_stopped(true);
        agent_off();
    }
    invoke("beklekalk", knock_rules().kick_getup);
    request_sound(&botsoundmanager::kicksoundplay, "kick");
}

void BotAgentBase::botkick() {
    jumpkilit = true;
    // Drops the get-up of an earlier hit so the full delay starts over: with 2 seconds, a second
    // hit at 1.5 gets the bot up at 3.5, not at 2.
    cancel_invoke("beklekalk");
    inbounce = true;
    request_sound(&botsoundmanager::botkicksound, "botkick");
    kick();
}

void BotAgentBase::rotkick(engine::Vec3 direction, float forcebounce) {
    newkickpos = transform().position() - engine::Vec3(0, knock_rules().rotkick_depth, 0);
    botkick();
    if (!rb) return;
    // Pushed far below the centre: the bot tumbles as it flies.
    rb->add_force(transform().up() * (8 * rotkickforce));
    // Relies on botkick having lifted the rotation freeze; otherwise the off-centre push could not
    // turn the body.
    rb->add_force_at_position(direction * forcebounce, newkickpos);
}

void BotAgentBase::pervanekick(engine::Vec3 direction, float forcebounce) {
    botkick();
    // Only the sideways x part counts: direction (0.6, 0, 0.8) with forcebounce 100 pushes 420
    // along x.
    if (rb) rb->add_force(engine::Vec3(direction.x, 0, 0) * (7 * forcebounce));
}

void BotAgentBase::cheesekick(engine::Vec3 direction) {
    // Unlike kick this leaves the agent and inagent alone, so for a bot in agent mode the later
    // beklekalk has no restart to do and mainly freezes rotation again.
    inbounce = true;
    if (rb) rb->set_constraints(engine::FreezeRotationX);
    invoke("beklekalk", 1.5f);
    if (rb) rb->add_force(direction * (knock_rules().cheese_factor * rotkickforce));
}

void BotAgentBase::HitBotforjump(engine::Vec3 velocity, float time) {
    if (rb) rb->set_velocity(velocity);
    // Only the speed is handed on; the push that follows goes along the bot's own forward axis,
    // not along velocity.
    start_routine("Decrease", Decrease(velocity.length(), time));
}

void BotAgentBase::HitBot(engine::Vec3 velocity, float) {
    if (rb) rb->set_velocity(velocity);
}

engine::Routine BotAgentBase::Decrease(float value, float duration) {
    float t = 0;
    // The force stays constant throughout. A duration of 0.05 with frames of 0.02 gives three
    // pushes, and a duration of 0 gives none.
    while (t < duration) {
        co_await engine::next_frame();
        if (rb) rb->add_relative_force(engine::Vec3::forward() * value);
        t += world().time().delta_time();
    }
}

void BotAgentBase::botballkick() {
    // A ball hit gets up through beklekick_kalk, so a pending beklekalk must not raise the bot
    // earlier.
    cancel_invoke("beklekalk");
    inbounce = true;
    request_sound(&botsoundmanager::botkicksound, "botkick");
    jumpkilit = false;
    ballkick();
}

void BotAgentBase::ballkick() {
    if (rb) {
        rb->set_constraints(engine::FreezeRotationX);
        rb->set_use_gravity(true);
    }
    agent_off();
    if (rb) {
        rb->add_force(transform().forward() * -kickforce);
        rb->add_torque(transform().forward() * (-10000 * kickforce));
    }
    invoke("beklekick_kalk", 2.0f);
    world().log("ballkick_force");
}

void BotAgentBase::beklekick_kalk() {
    // Standing up comes before enabling, so the agent starts on the mesh. Whether that worked is
    // judged by is_on_navmesh below.
    if (agent && !agent->enabled()) stand_on_mesh();
    if (agent) agent->set_enabled(true);
    if (!agent || !agent->is_on_navmesh()) {
        // Still tumbling, or off the mesh: where landings ignore a ball-hit bot, only a later try gets it up.
        if (agent && knock_rules().ball_getup_retry > 0) invoke("beklekick_kalk", knock_rules().ball_getup_retry);
        return;
    }
    agent->set_stopped(false);
    inagent = true;
    freeze_rotation();
    injumpball = false;
    jumpkilit = true;
    inbounce = false;
    // Last, because picking a target steers at once only when inagent is already true.
    setposes();
}

void BotAgentBase::beklekalk() {
    const KnockRules rules = knock_rules();
    if (rules.getup_checks_mesh) {
        jumpkilit = false;
        if (!inagent) {
            // Tested before the agent is enabled: the bot gets up only where its agent can take hold.
            if (!agent || !stand_on_mesh()) return;
            agent->set_enabled(true);
            steer_to_last_point();
            start_routine("beklekalkkontrol", beklekalkkontrol());
            inagent = true;
        }
    } else if (isgrounded) {
        jumpkilit = false;
        if (!inagent) {
            agent_on();
            steer_to_last_point();
        }
    }
    freeze_rotation();
}

// An agent that came back without moving is restarted once.
engine::Routine BotAgentBase::beklekalkkontrol() {
    co_await engine::wait(1.0f);
    if (agent && agent->velocity().length() < 0.01f) {
        // Switched off first so that the enable in beklekalk2 is a real restart.
        agent->set_enabled(false);
        beklekalk2();
    }
}

void BotAgentBase::beklekalk2() {
    if (!agent) return;
    agent->set_enabled(true);
    if (!agent->is_on_navmesh()) return;
    steer_to_last_point();
    inagent = true;
    freeze_rotation();
}

void BotAgentBase::LoadCheckPoint() {
    loadcheck = true;
    // A get-up left from before the respawn would otherwise act on the bot at its checkpoint.
    cancel_invoke("beklekalk");
    if (rb) {
        rb->set_angular_velocity(engine::Vec3::zero());
        rb->set_velocity(engine::Vec3::zero());
        rb->set_use_gravity(true);
    }
    transform().set_position(checkPoint);
    if (knock_rules().respawn_zeroes_agent && agent && agent->enabled() && agent->is_on_navmesh())
        agent->set_velocity(engine::Vec3::zero());
    // With the list empty, steer_to_last_point does nothing until new points are picked.
    if (knock_rules().respawn_clears_points) points.clear();
    if (world().trace().enabled()) world().trace().emit("bot_respawn", {{"object", game_object().name()}});
}

// --- contacts every copy shares ---

void BotAgentBase::on_trigger_enter(engine::Collider& other) {
    const engine::GameObject& o = other.game_object();
    if (o.compare_tag(tags::Player)) nearplayer = true;
}

void BotAgentBase::on_trigger_exit(engine::Collider& other) {
    if (other.game_object().compare_tag(tags::Player)) nearplayer = false;
}

void BotAgentBase::on_collision_enter(const engine::Collision& c) {
    if (!c.game_object) return;
    if (c.game_object->compare_tag(tags::Bot) || c.game_object->compare_tag(tags::Player))
        request_sound(&botsoundmanager::collisionsoundplay, "collision");
}

void BotAgentBase::on_collision_exit(const engine::Collision&) {}

}  // namespace game
