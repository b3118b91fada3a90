/*
 * Steers a racing bot through levels 1 to 4, with each level's numbers and zone table kept in two
 * free functions. A checkpoint trigger stores its zone, setposes() looks it up, pick() fills
 * points and steers, and update() moves on at arrival. Jumps leave agent mode and push the rigid
 * body; ground triggers and contacts bring the agent back. Flags such as injump, injumplucky and
 * beklezip are requests that update() spends, while isstart, inbounce and loadcheck decide how a
 * landing is handled.
 */
#include "game/bots/patrol_agent.hpp"

#include <charconv>

#include "engine/core/reflect.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "engine/core/world.hpp"
#include "game/bots/targets.hpp"
#include "game/core/tags.hpp"

namespace game {

ZonePick patrol_zone_pick(int level, int zone) {
    switch (level) {
        case 1:
            if (zone < 1 || zone > 22) return {};
            // On level 1 group and zone share a number; only zones 1 and 13 spread the bots at
            // random.
            return {zone, zone == 1 || zone == 13 ? ZoneRule::Random : ZoneRule::Nearest};
        case 2:
            if (zone == 1) return {1, ZoneRule::DirectRandom};
            // Zone and group numbers differ on this level: zone 2 draws from group 8 and zone 3
            // from group 2.
            if (zone == 2) return {8, ZoneRule::Random};
            if (zone == 3) return {2, ZoneRule::Random};
            return {};
        case 3: case 4: case 5:
            if (zone < 1 || zone > 6) return {};
            return {zone, ZoneRule::DirectRandom};
        default: return {};
    }
}

PatrolLevelSetup patrol_level_setup(int level) {
    // setup() applies speed, jumpfloat, down and reset only when they are above 0, so a zero there
    // keeps the bot's own value.
    PatrolLevelSetup s;
    switch (level) {
        // The template's jump is tuned for the ball levels; the gaps of level 1 need this one.
        case 1: s.scale = 1.9f; s.agent_now = true; s.speed = 8; s.jumpfloat = 18; break;
        case 2: s.speed = 7; s.jumpfloat = 18; s.silindir_off = true; break;
        // Level 3 passes through 7.5 / 6.5 / 7.5 on the way; these are the values it keeps.
        case 3: s.agent_now = true; s.speed = 7; s.down = 6; s.reset = 7; s.draw_jumperint = true;
                s.setposes_now = true; s.silindir_off = true; break;
        // Level 4 runs at 6 until it first leaves a speed zone, at 7 afterwards.
        case 4: s.speed = 6; s.down = 6; s.reset = 7; s.draw_jumperint = true; s.setposes_now = true;
                s.silindir_off = true; break;
        default: break;
    }
    return s;
}

void PatrolAgent::setup() {
    levelint = world().active_scene_index();
    if (levelint < 1 || levelint > 4) {
        // Scenes without a round control (the cup scene): only the common part.
        BotAgentBase::setup();
        return;
    }
    const PatrolLevelSetup s = patrol_level_setup(levelint);
    transform().set_local_scale(engine::Vec3::one() * s.scale);
    if (s.jumpfloat > 0) jumpfloat = s.jumpfloat;
    if (s.draw_jumperint) jumperint = world().random().range(1, 5);
    if (s.silindir_off && silindirkontrol) silindirkontrol->set_active(false);
    // The agent's settings come after the base set-up, so the level's values win over what it may
    // have set.
    BotAgentBase::setup();
    if (agent) {
        // The navmesh lies up to a voxel above the floor. Carried with no offset the feet stay on
        // the floor, so the floor contact, and with it `isgrounded`, lasts while the agent runs.
        agent->set_base_offset(0);
        if (s.speed > 0) agent->set_speed(s.speed);
        if (s.agent_now) agent->set_enabled(true);
    }
    if (s.down > 0) agentspeeddown = s.down;
    if (s.reset > 0) agentspeedreset = s.reset;
    world().log("kapalı");
    if (levelint == 2) lucky_setup();
    if (s.setposes_now) setposes();
}

BotAgentBase::KnockRules PatrolAgent::knock_rules() const {
    KnockRules k;
    // Level 3's landings ignore a ball-hit bot: a get-up that comes too early must come again.
    k.ball_getup_retry = 0.5f;
    if (levelint == 1) {
        k.getup_checks_mesh = true;
        k.getup_needs_ground = false;
        k.respawn_clears_points = true;
        // The sweepers throw bots onto their backs, and a landing after the knock is over puts them
        // into agent mode as they lie.
        k.agent_on_stands_up = true;
    }
    return k;
}

float PatrolAgent::timed_jump_delay() {
    // jumperint must not be 0. With jumperfloat at 6 and jumperint at 2, the upper limit is 6 / 2
    // + 2 = 5, so the delay lies between 1 and 5 s.
    return world().random().range(1.0f, jumperfloat / float(jumperint) + float(jumperint));
}

void PatrolAgent::startmove() {
    BotAgentBase::startmove();
    // setup() draws jumperint from 1 to 4, so about one bot in four, those with a 4, gets no timed
    // jumps. The lower test also keeps a zero out of the division in timed_jump_delay().
    if (levelint == 3 && jumperint >= 1 && jumperint <= 3) invoke("waitforjump", timed_jump_delay());
}

// --- target selection ---

void PatrolAgent::setposes() {
    pick(patrol_zone_pick(levelint, checkpoint));
}

void PatrolAgent::pick(const ZonePick& z) {
    if (z.rule == ZoneRule::None || !targetscript) return;
    targets::Group* group = targetscript->group(z.group);
    // A missing or empty group leaves the current points in place.
    if (!group || group->empty()) return;
    switch (z.rule) {
        case ZoneRule::Random: {
            auto p = (*group)[world().random().range(0, int(group->size()))];
            if (levelint == 1 || levelint == 2) points.clear();
            points.push_back(p);
            godirectnext();
            break;
        }
        case ZoneRule::DirectRandom: {
            auto p = (*group)[world().random().range(0, int(group->size()))];
            points.clear();
            points.push_back(p);
            godirectnext();
            break;
        }
        case ZoneRule::Nearest: {
            int i = target_rules::closest(*group, transform().position());
            // Leaves before points is cleared, so the old target survives.
            if (i < 0) return;
            if (levelint == 1) {
                points.clear();
                points.push_back((*group)[i]);
                godirectnext();
                GoToNextPoint();
            } else if (levelint == 2) {
                points.clear();
                points.push_back((*group)[i]);
            } else {
                GoToNextPoint();
            }
            break;
        }
        case ZoneRule::None: break;
    }
}

// --- every frame ---

void PatrolAgent::update() {
    engine::World& w = world();
    if (setposbool) {
        setposes();
        setposbool = false;
    }
    // On level 1 the climb trigger sets sloped, and this extra pull pauses until a landing clears
    // it.
    const bool extra_gravity = levelint == 2 || levelint == 3 || (levelint == 1 && !sloped);
    if (extra_gravity && rb) rb->add_force(engine::Vec3(0, -gravityfloat, 0));
    if (levelint == 1) {
        // These level 1 requests are cleared even when the jump refuses. botjumplucky() and
        // botjumplast() do nothing outside agent mode, so a request made in the air is lost rather
        // than deferred.
        if (injumplucky) {
            botjumplucky();
            injumplucky = false;
        }
        if (injumplast) {
            botjumplast();
            injumplast = false;
        }
        if (beklezip) {
            // The gap jump is the exception: asked for in the air, it waits for the ground in a
            // routine of its own.
            if (isgrounded) botbeklezip();
            else start_routine("beklecheckground", beklecheckground());
            beklezip = false;
        }
    }
    if (levelint == 3 && agent && !agent->enabled() && rb) {
        // A bot lying still in body mode for 3 s jumps itself free.
        if (rb->velocity().length() <= 0.01f) {
            // The timer is not reset by the jump itself: from 3 s on, botjump() is tried every
            // frame until the body moves, and it does nothing while the bot is off the ground.
            if (waitformovefloat < 3.0f) waitformovefloat += w.time().delta_time();
            else botjump();
        } else {
            waitformovefloat = 0;
        }
    }
    // Level 2 spends injump at once, even if botjump() refuses it in the air. The other levels
    // keep the request until the bot is grounded.
    if (levelint == 2) {
        if (injump) {
            botjump();
            injump = false;
            jumpkilit = true;
        }
        if (injumplucky) {
            botjumplucky();
            jumpkilit = true;
            // Keeps the ground trigger from returning the bot to agent mode until a resetlucky
            // trigger clears it.
            lastjump = true;
            injumplucky = false;
        }
    } else if (isgrounded && injump) {
        botjump();
        injump = false;
        jumpkilit = true;
    }
    BotAgentBase::update();
    // reached_point() stands last because it uses agent unchecked and advances the stall timer,
    // which should count only in agent mode with a path ready.
    if (agent && agent->enabled() && inagent && agent->is_on_navmesh() && !agent->path_pending() &&
        reached_point(w.time().delta_time()))
        levelint == 2 ? arrive_at_door() : GoToNextPoint();
}

// Bots thrown back from locked doors all make for the nearest fall-back point: four or five
// round one point hold each other short of it, and none would ever pick its next door. A bot
// that has got no nearer to its point for this long, this close, counts as there.
namespace {
constexpr float kStallSeconds = 2.0f;
constexpr float kCrowdedArrival = 3.0f;  // metres left along the path
constexpr float kProgress = 0.1f;        // metres that count as getting nearer
}  // namespace

bool PatrolAgent::reached_point(float dt) {
    const float left = agent->remaining_distance();
    const engine::Vec3 destination = agent->destination();
    // A target moved by more than 0.1 m starts the watch afresh. Progress is measured against the
    // closest distance so far, not the last frame, so jostling back and forth does not count: with
    // 2.5 m as the best, drifting to 2.8 and back to 2.45 keeps the timer running, while 2.39
    // resets it.
    if ((destination - stall_destination_).sqr_length() > 0.01f || left < closest_left_ - kProgress) {
        stall_destination_ = destination;
        closest_left_ = left;
        stalled_for_ = 0;
    } else {
        stalled_for_ += dt;
    }
    // A bot held 2.5 m short for 2 s counts as there; one held at 3.5 m does not.
    const bool crowded_out = left < kCrowdedArrival && stalled_for_ >= kStallSeconds;
    if (left >= minRemainingDistance && !crowded_out) return false;
    // Without this reset a crowded bot whose target stays the same would report an arrival every
    // frame instead of after another 2 s.
    stalled_for_ = 0;
    closest_left_ = left;
    return true;
}

engine::Routine PatrolAgent::beklecheckground() {
    // update() clears beklezip as soon as this starts, so the wait no longer depends on the flag,
    // nor on the trigger exit that clears it.
    co_await engine::wait_until([this] { return isgrounded; });
    botbeklezip();
}

// --- jumps ---

void PatrolAgent::botjump() {
    if (!isgrounded) return;
    // An enabled agent moves the bot itself, so it goes off before the body is given its speed.
    agent_off();
    free_body_for_jump();
    // With jumpfloat at 18 this is 14.4 up and 3.6 along world z; the sideways speed is kept.
    if (rb) rb->set_velocity(engine::Vec3(rb->velocity().x, 0.8f * jumpfloat, 0.2f * jumpfloat));
    jump_effects();
}

void PatrolAgent::botjumplucky() {
    if (levelint == 2) {
        agent_off();
        free_body_for_jump();
        // Level 2 jumps even outside agent mode and pushes along the world axes: 45000 up and
        // 14400 forward with jumpfloat at 18.
        if (rb) rb->add_force(engine::Vec3(0, 2500 * jumpfloat, 800 * jumpfloat));
        jump_effects();
        world().log("son zıplama");
        return;
    }
    if (!inagent) return;
    agent_off();
    free_body_for_jump();
    // Relative to the body, so the forward part follows the bot's facing, unlike the level 2 push
    // above.
    if (rb) rb->add_relative_force(engine::Vec3(0, 2000 * jumpfloat, 1000 * jumpfloat));
    jump_effects();
    world().log("son zıplama");
    inagent = false;
}

void PatrolAgent::botjumplast() {
    if (!inagent) return;
    agent_off();
    free_body_for_jump();
    // As strong as the relative push of botjumplucky(), but along world z whichever way the bot
    // faces.
    if (rb) rb->add_force(engine::Vec3(0, 2000 * jumpfloat, 1000 * jumpfloat));
    jump_effects();
    world().log("son zıplama");
    inagent = false;
}

// The two-stage jump over a gap: up first, then up and forward 0.3 s later.
void PatrolAgent::botbeklezip() {
    agent_off();
    free_body_for_jump();
    if (rb) rb->add_force(engine::Vec3(0, 1500 * jumpfloat, 0));
    jump_effects();
    // Called by name: the string has to match the method that gives the second push.
    invoke("beklezipzip", 0.3f);
    world().log("son zıplama");
    inagent = false;
}

void PatrolAgent::beklezipzip() {
    if (rb) rb->add_force(engine::Vec3(0, 1000 * jumpfloat, 500 * jumpfloat));
}

void PatrolAgent::waitforjump() {
    // A kinematic body ignores velocity, so this has to come before the jump.
    if (rb) rb->set_kinematic(false);
    // jumpkilit blocks the jump but not the timer below.
    if (isgrounded && !jumpkilit) {
        zipladi = true;
        agent_off();
        botjump();
    }
    // Both branches lead to another waitforjump(), the airborne one through beklejump(), so the
    // timed jumps keep repeating.
    if (isgrounded) invoke("waitforjump", timed_jump_delay());
    else invoke("beklejump", 0.0f);
}

void PatrolAgent::beklejump() { invoke("waitforjump", timed_jump_delay()); }

// --- zones, ground and slopes ---

namespace {
int zone_number(const std::string& name) {
    int n = 0;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be a number. Anything else, "checkrandom" included, gives -1, and the
    // trigger changes neither checkpoint nor target.
    return err == std::errc() && end == name.data() + name.size() ? n : -1;
}
}  // namespace

void PatrolAgent::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& o = other.game_object();
    const engine::Name tag = o.tag();
    engine::World& w = world();
    BotAgentBase::on_trigger_enter(other);
    if (tag == tags::Slide && levelint == 2) {
        isgrounded = true;
        agent_on();
        // Zone 2 of this level stands for a random point of group 8.
        checkpoint = 2;
        setposes();
    }
    if (tag == tags::iskinopen && rb) {
        // Speculative detection is the continuous mode that also works for kinematic bodies, which
        // this one becomes on the next line.
        rb->set_collision_detection(engine::CollisionDetectionMode::ContinuousSpeculative);
        rb->set_kinematic(true);
    }
    if (tag == tags::iskinclose && rb) rb->set_kinematic(false);
    // On level 1 this tag is a trigger that asks for the gap jump; on other levels a collision
    // with it goes to hit_locked_door().
    if (tag == tags::luckylock && levelint == 1) beklezip = true;
    if (tag == tags::resetlucky) lastjump = false;
    pass_door_trigger(tag);
    if (tag == tags::finishground) {
        // The bot stops steering for good; its body keeps its physics.
        agent_off();
        set_enabled(false);
    }
    if (tag == tags::destroy) w.destroy(&game_object());
    // Everything below is skipped without an agent, the landing rules included.
    if (!agent) return;
    if (tag == tags::slowdown) agent->set_speed(agentspeeddown);
    if (tag == tags::speeder || tag == tags::speederters) agent->set_speed(agentspeedup);
    if (tag == tags::checkcollider) {
        if (int n = zone_number(o.name()); n >= 0) {
            checkpoint = n;
            setposes();
        }
    }
    if (tag == tags::silindirbot) {
        // Values 1 to 9 ask for a jump, about nine times in ten; only a 0 runs on.
        if (w.random().range(0, 10) != 0) {
            zipladi = true;
            if (inagent) {
                agent_off();
                botjump();
                w.log("ziplaaa");
                inagent = false;
            }
        } else {
            w.log("vursun");  // this one runs into the cylinder
        }
    }
    if (tag == tags::l1jumppad && levelint == 1 && isstart) {
        sloped = false;
        isgrounded = true;
        if (rb) {
            rb->set_use_gravity(true);
            rb->set_velocity(engine::Vec3::zero());
        }
    }
    if (tag == tags::ground) {
        // On level 3 a ball-hit bot ignores the ground here and is left to its timed get-up.
        if (levelint == 1 || (levelint == 3 && !injumpball)) land_on_ground_trigger();
        if (levelint == 2 && !lastjump && !inbounce && isstart) {
            isgrounded = true;
            if (!inagent) agent_on();
        }
    }
    if (tag == tags::groundclimb && (levelint == 1 || (levelint == 3 && !injumpball))) {
        // land_on_ground_trigger() turns gravity on again when a started bot lands outside a
        // knock.
        if (rb) rb->set_use_gravity(false);
        sloped = true;
        if (!inagent) agent_on();
        isgrounded = true;
        if (levelint == 1 && rb) rb->set_velocity(engine::Vec3::zero());
    }
}

// There are three landings. A bot that was not knocked returns to agent mode. A knocked one with
// loadcheck set is put back at once. A knocked one without it waits 1 s for beklekalk() on level
// 1, and on level 3 only loses its knock mark.
void PatrolAgent::land_on_ground_trigger() {
    if (!inbounce) {
        if (!isstart) return;
        sloped = false;
        isgrounded = true;
        if (rb) {
            rb->set_use_gravity(true);
            if (levelint == 1) rb->set_velocity(engine::Vec3::zero());
        }
        agent_on();
        zipladi = false;
        if (levelint == 3) setposes();
        return;
    }
    // The landing takes over from any get-up still pending, which could otherwise fire in the
    // middle of it.
    cancel_invoke("beklekalk");
    if (isstart) {
        isgrounded = true;
        jumpkilit = false;
        if (loadcheck) {
            if (levelint == 1) {
                if (rb) rb->set_velocity(engine::Vec3::zero());
                if (agent) agent->set_enabled(true);
                // Leaving here keeps inbounce and loadcheck set, so the next ground contact tries
                // again. The agent must be on the mesh before set_stopped() is called.
                if (!agent || !agent->is_on_navmesh()) return;  // stays knocked
                agent->set_stopped(false);
                freeze_rotation();
                inagent = true;
                points.clear();
                setposes();
                loadcheck = false;
            } else {
                if (agent) agent->set_enabled(true);
                freeze_rotation();
                loadcheck = false;
                inagent = true;
            }
        } else if (levelint == 1) {
            // The second counts from the landing, not from the knock.
            invoke("beklekalk", 1.0f);
        }
    }
    inbounce = false;
}

void PatrolAgent::on_trigger_exit(engine::Collider& other) {
    BotAgentBase::on_trigger_exit(other);
    const engine::Name tag = other.game_object().tag();
    // The speed held on entry is not restored: on level 4 a bot that came in at 6 leaves at 7.
    if ((tag == tags::slowdown || tag == tags::speeder || tag == tags::speederters) && agent)
        agent->set_speed(agentspeedreset);
    if (tag == tags::ground || tag == tags::l1jumppad) {
        isgrounded = false;
        // A gap request that update() has not taken yet is dropped with the ground.
        if (levelint == 1) beklezip = false;
    }
    if (tag == tags::groundclimb) isgrounded = false;
}

void PatrolAgent::on_collision_enter(const engine::Collision& c) {
    BotAgentBase::on_collision_enter(c);
    if (!c.game_object) return;
    const engine::Name tag = c.game_object->tag();
    if (tag == tags::ground || tag == tags::groundclimb) {
        // Paired with ground_contact_ends() in on_collision_exit(), which tests the same two tags;
        // a tag added to one must be added to the other.
        ground_contact_begins();
        if (levelint == 1 || levelint == 4 || (levelint == 3 && !injumpball)) land_on_ground_body();
        else if (levelint == 2 && isstart) {
            if (!inbounce) {
                agent_on();
                steer_to_last_point();
            } else {
                // On level 2 the first contact after a knock only ends the knock; it takes another
                // to return to agent mode.
                inbounce = false;
            }
            world().log("oncooll");
        }
    }
    if (tag == tags::jumpball && !inbounce) {
        injumpball = true;
        world().log("botball_kick");
        // Has to precede the kick, since a kinematic body would not react to it.
        if (rb) rb->set_kinematic(false);
        botballkick();
        // While this is set, further contacts with a ball do not kick the bot again.
        inbounce = true;
    }
    if (tag == tags::ziprandom) botjump();
    if (tag == tags::luckylock && levelint != 1) hit_locked_door();
}

// The counterpart of land_on_ground_trigger() for solid contacts. A landing outside a knock stops
// the body, returns to agent mode and picks a target anew.
void PatrolAgent::land_on_ground_body() {
    if (!inbounce) {
        if (!isstart) return;
        if (rb) rb->set_velocity(engine::Vec3::zero());
        agent_on();
        setposes();
        return;
    }
    cancel_invoke("beklekalk");
    if (isstart) {
        isgrounded = true;
        if (rb) rb->set_velocity(engine::Vec3::zero());
        if (!loadcheck) {
            // Keeps waitforjump() from jumping while the bot is still getting up; on level 1
            // beklekalk() follows 1 s after this contact.
            jumpkilit = true;
            if (levelint == 1) invoke("beklekalk", 1.0f);
        } else {
            jumpkilit = false;
            agent_on();
            setposes();
            freeze_rotation();
            loadcheck = false;
        }
    }
    inbounce = false;
}

void PatrolAgent::on_collision_exit(const engine::Collision& c) {
    if (c.game_object && (c.game_object->compare_tag(tags::ground) || c.game_object->compare_tag(tags::groundclimb)))
        ground_contact_ends();
}

ENGINE_COMPONENT(PatrolAgent)

}  // namespace game
