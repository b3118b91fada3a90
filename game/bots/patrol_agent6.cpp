/*
 * Steers a bot through a course whose triggers, told apart by tag, choose its jumps, landings,
 * targets and physics mode. Jump triggers only raise request flags; jump itself halts the agent
 * and throws the body. Landing triggers bring the agent back, and some also pick a nearest target.
 * isgrounded ties these together: landings set it, a delayed call after a jump clears it, and
 * checkiskin waits for it. The sloped flag switches off the extra downward pull in copy_frame.
 */
#include "game/bots/patrol_agent6.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/core/tags.hpp"

namespace game {

CandyCopy::CopyRules PatrolAgent6::copy_rules() const {
    CopyRules r;
    r.level = 6;
    r.scale = 2.0f;
    r.airborne_jumps = true;
    r.arrival_needs_ground = true;
    r.arrival_needs_mesh = true;
    r.getup_needs_mesh = true;
    return r;
}

ZonePick PatrolAgent6::zone_pick(int zone) const { return level6_zone_pick(zone); }

// --- jumps ---

void PatrolAgent6::jump_trigger(engine::Name tag) {
    engine::World& w = world();
    if (tag == tags::zipsa || tag == tags::zipso) {
        // The upper bound is excluded, so this is an even draw between 1 and 2: half the bots take
        // the normal jump, the rest the side jump that the tag names.
        const bool side = w.random().range(1, 3) == 2;
        if (!side) {
            injump = true;
            w.log("injump");
        } else if (tag == tags::zipsa) {
            injumpsa = true;
            w.log("injumpsaaaaaa");
        } else {
            injumpso = true;
        }
    } else if (tag == tags::ziprandom) {
        // Draws 1 to 5: 1, 2 and 3 give the normal jump (60%), 4 injumpsa and 5 injumpso (20%
        // each).
        const int n = w.random().range(1, 6);
        if (n <= 3) {
            injump = true;
            w.log("injuuuuuu");
        } else if (n == 4) {
            injumpsa = true;
            w.log("injuuuusaaaaa");
        } else {
            injumpso = true;
            w.log("injuuuusoooo");
        }
    } else if (tag == tags::ziplasinmi) {
        // Half the draws raise no flag, so the bot may pass this trigger without a jump request.
        if (w.random().range(1, 3) == 2) injump = true;
    }
}

void PatrolAgent6::jump(Jump kind) {
    engine::World& w = world();
    w.log(kind == Jump::Normal ? "botjump()" : kind == Jump::Right ? "botjumpsa()" : "botjumpso()");
    agent_halt();
    if (rb) {
        rb->set_use_gravity(true);
        // A normal jump keeps its sideways speed, while a side jump replaces it. The velocity is
        // set outright in world axes, so mass plays no part: a right jump with jumpfloat 10 gives
        // (1, 8.5, 3).
        const float side = kind == Jump::Normal ? rb->velocity().x : kind == Jump::Right ? 0.1f * jumpfloat
                                                                                         : -0.1f * jumpfloat;
        rb->set_velocity(engine::Vec3(side, 0.85f * jumpfloat, 0.3f * jumpfloat));
    }
    w.log(kind == Jump::Normal ? "normalzipla" : kind == Jump::Right ? "sagazipla" : "solazipla");
    set_run(false);
    request_sound(&botsoundmanager::jumpsoundplay, "jump");
    // isgrounded is cleared a second after take-off, not at once, through the method's name.
    invoke("bekground", 1.0f);
}

void PatrolAgent6::bekground() { isgrounded = false; }
void PatrolAgent6::beklegr() { isgrounded = true; }

// --- every frame ---

void PatrolAgent6::copy_frame() {
    if (!rb) return;
    if (!sloped) rb->add_force(engine::Vec3(0, -gravityfloat, 0));
    // The conveyor carries only bodies the agent does not hold.
    if (onconveyor && levelint == 6 && !inagent)
        rb->add_force(engine::Vec3(0, 0, 0.3f * forceSpeed), engine::ForceMode::Impulse);
}

// --- targets from the landing zones ---

void PatrolAgent6::setaraposes() { pick({11, ZoneRule::Nearest}); }
void PatrolAgent6::setaraposes2() { pick({2, ZoneRule::Nearest}); }

// Back into agent mode where a jump comes down, standing.
void PatrolAgent6::land_in_zone() {
    if (!inagent) {
        agent_back_on();
        // Drops the speed left from the jump, so it is not carried into agent mode.
        if (rb) rb->set_velocity(engine::Vec3::zero());
    }
    set_run(true);
}

// --- zones ---

void PatrolAgent6::make_kinematic() {
    if (!rb) return;
    // Speculative detection also covers kinematic bodies, so the mode is set before the switch.
    rb->set_collision_detection(engine::CollisionDetectionMode::ContinuousSpeculative);
    rb->set_kinematic(true);
}

// A bot that enters in mid-jump must finish its fall first: made kinematic at once, it would stop
// answering to gravity and hang in the air.
engine::Routine PatrolAgent6::checkiskin() {
    co_await engine::wait_until([this] { return isgrounded; });
    make_kinematic();
}

void PatrolAgent6::on_trigger_enter(engine::Collider& other) {
    CandyCopy::on_trigger_enter(other);
    const engine::Name tag = other.game_object().tag();
    engine::World& w = world();
    if (tag == tags::zipsa || tag == tags::zipso || tag == tags::ziprandom || tag == tags::ziplasinmi) {
        jump_trigger(tag);
    } else if (tag == tags::indi_ground) {
        // Only a bot coming down from a jump is given a new target; one already on the ground
        // keeps its own.
        if (!isgrounded) {
            land_in_zone();
            setaraposes();
            w.log("indi_ground");
        }
        isgrounded = true;
        // Sets the flag again in case a bekground from the jump is still pending. Landing 0.7 s
        // after take-off sets it, bekground clears it at 1.0 s, and beklegr restores it at 1.2 s.
        invoke("beklegr", 0.5f);
    } else if (tag == tags::indi_ground2) {
        if (!inagent) agent_back_on();
        if (rb) rb->set_velocity(engine::Vec3::zero());
        set_run(true);
        setaraposes2();
        isgrounded = true;
        w.log("indi_ground2");
        w.log("indi_ground2_test");
    } else if (tag == tags::ground) {
        // During a knock or a last jump the floor trigger is ignored, so the agent does not take
        // the body back too early.
        if (!lastjump && !inbounce) {
            isgrounded = true;
            agent_back_on();
        }
    } else if (tag == tags::groundclimb) {
        sloped = true;
        agent_back_on();
        isgrounded = true;
        w.log("setaraposes2");
    } else if (tag == tags::iskinopen) {
        start_routine("checkiskin", checkiskin());
    } else if (tag == tags::iskin) {
        // The extra pull stops along with the switch to kinematic, as on a slope.
        sloped = true;
        make_kinematic();
    } else if (tag == tags::iskinclose) {
        if (rb) rb->set_kinematic(false);
    } else if (tag == tags::makeiskinematic) {
        isgrounded = true;
        agent_back_on();
        make_kinematic();
    } else if (tag == tags::makedefoultrb) {
        isgrounded = true;
        agent_back_on();
        if (rb) {
            rb->set_kinematic(false);
            rb->set_use_gravity(true);
        }
    } else if (tag == tags::inslime) {
        if (agent) agent->set_speed(5);
    } else if (tag == tags::inlowmass) {
        if (rb) {
            rb->set_kinematic(true);
            rb->set_mass(10);
        }
        if (agent) agent->set_speed(6);
    } else if (tag == tags::speederters) {
        onconveyor = true;
    }
}

// A slope is left for good only when the next trigger the bot reports is not a slope.
void PatrolAgent6::on_trigger_stay(engine::Collider& other) {
    if (!kontrolsloped) return;
    kontrolsloped = false;
    if (!other.game_object().compare_tag(tags::groundclimb)) sloped = false;
}

void PatrolAgent6::on_trigger_exit(engine::Collider& other) {
    CandyCopy::on_trigger_exit(other);
    const engine::Name tag = other.game_object().tag();
    if (tag == tags::iskin) {
        if (rb) rb->set_kinematic(false);
    } else if (tag == tags::inlowmass) {
        if (rb) {
            rb->set_kinematic(false);
            // Leaving sets fixed values, mass 60 here and agent speed 7 below, not the ones the
            // bot had on entering.
            rb->set_mass(60);
        }
        if (agent) agent->set_speed(7);
    } else if (tag == tags::speederters) {
        onconveyor = false;
    } else if (tag == tags::ground) {
        isgrounded = false;
        world().log("groundtriggerexit");
    } else if (tag == tags::groundclimb) {
        // sloped is left standing until on_trigger_stay sees the next trigger. Crossing from one
        // slope piece onto another therefore keeps it set, while a plain floor clears it.
        kontrolsloped = true;
    }
}

// --- contacts ---

void PatrolAgent6::on_collision_enter(const engine::Collision& c) {
    CandyCopy::on_collision_enter(c);
    if (!c.game_object) return;
    const engine::GameObject& o = *c.game_object;
    if (o.compare_tag(tags::ground) || o.compare_tag(tags::groundclimb)) isgrounded = true;
    if (o.compare_tag(tags::swingball)) {
        // Without contact points the direction is zero: the knock still runs, but adds no push.
        hitDir = c.contacts.empty() ? engine::Vec3::zero() : c.contacts[0].normal;
        // Only the world x part of the normal is used, so the ball knocks the bot sideways: a
        // normal of (0.6, 0.8, 0) becomes (0.6, 0, 0) and adds 2.4 to the x velocity.
        swingballkick(engine::Vec3(hitDir.x, 0, 0), candyforce * 250);
    }
}

void PatrolAgent6::swingballkick(engine::Vec3 direction, float forcebounce) {
    // The force acts 10 units above the bot's position, so it tips the body over as well as
    // pushing it.
    newkickpos = transform().position() + engine::Vec3(0, 10, 0);
    jumpkilit = true;
    // A beklekalk left from an earlier knock must not fire during this one. With inbounce set, the
    // ground branch of on_trigger_enter also stays shut.
    cancel_invoke("beklekalk");
    inbounce = true;
    request_sound(&botsoundmanager::botkicksound, "botkick");
    kick();
    if (!rb) return;
    engine::Vec3 v = rb->velocity();
    rb->set_velocity(engine::Vec3(v.x + 4 * direction.x, v.y, v.z));
    rb->add_force_at_position(direction * forcebounce, newkickpos);
}

ENGINE_COMPONENT(PatrolAgent6)

}  // namespace game
