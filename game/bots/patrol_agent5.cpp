/*
 * Moves a bot between agent steering and free physics: a jump marker hands it to the body, and
 * floor triggers or contacts hand it back. The two ways back differ, since the trigger path picks
 * a new target while a plain contact keeps the old one. copy_frame applies the downward pull and,
 * once a candy-bar hit has ended, runs the stall watch.
 */
#include "game/bots/patrol_agent5.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/core/tags.hpp"

namespace game {

CandyCopy::CopyRules PatrolAgent5::copy_rules() const {
    CopyRules r;
    r.level = 5;
    r.scale = 2.1f;
    return r;
}

// Zones 1 to 9 use the group of the same number, so zone 4 draws from group 4; other zones return
// group 0, which changes nothing.
ZonePick PatrolAgent5::zone_pick(int zone) const {
    if (zone < 1 || zone > 9) return {};
    return {zone, ZoneRule::DirectRandom};
}

// Jump markers only ask for the normal jump.
void PatrolAgent5::jump(Jump) {
    world().log("injump");
    botjump();
}

void PatrolAgent5::botjump() {
    agent_halt();
    sloped = false;
    if (rb) {
        rb->set_use_gravity(true);
        // A kinematic body ignores forces, so this has to come before the shove.
        rb->set_kinematic(false);
        rb->add_force(transform().up() * (500 * jumpfloat));
    }
    world().log("ilkzip");
    jump_effects();
    invoke("beklezforce", 0.3f);
}

// Forward is read when the delayed call runs, so a turn made since take-off steers the shove.
void PatrolAgent5::beklezforce() {
    if (rb) rb->add_force(transform().forward() * (250 * jumpfloat));
    world().log("ikincizip");
}

void PatrolAgent5::copy_frame() {
    if (stopdenetle) stall_watch();
    // Along the bot's own down axis: a bot spun by a candy bar still falls straight.
    if (!sloped && rb) rb->add_force(transform().up() * -gravityfloat);
}

void PatrolAgent5::stall_watch() {
    engine::Vec3 v = inagent && agent ? agent->velocity() : (rb ? rb->velocity() : engine::Vec3::zero());
    // Movement pauses the countdown without refilling it: with 2 s set, stands of 1.2 s and 0.9 s
    // together trigger a pick.
    if (v.length() > 0.1f) return;
    if (bekletime > 0) bekletime -= world().time().delta_time();
    if (bekletime < 0) {
        setposes();
        stopdenetle = false;
        bekletime = bekletimereset;
    }
}

// --- landings ---

void PatrolAgent5::on_trigger_enter(engine::Collider& other) {
    CandyCopy::on_trigger_enter(other);
    if (!other.game_object().compare_tag(tags::ground) || lastjump || inbounce) return;
    isgrounded = true;
    if (!inagent) {
        agent_back_on();
        setposes();
    }
}

void PatrolAgent5::on_trigger_exit(engine::Collider& other) {
    CandyCopy::on_trigger_exit(other);
    if (other.game_object().compare_tag(tags::ground)) isgrounded = false;
}

void PatrolAgent5::on_collision_enter(const engine::Collision& c) {
    CandyCopy::on_collision_enter(c);
    if (!c.game_object || !(c.game_object->compare_tag(tags::ground) || c.game_object->compare_tag(tags::groundclimb)))
        return;
    ground_contact_begins();
    if (!inbounce) {
        if (isstart) agent_back_on();  // no new pick: the bot carries on toward its target
        return;
    }
    // inbounce still set means this contact ends a bounce: the pending beklekalk is dropped, and
    // only with loadcheck set does the bot return to agent mode here.
    cancel_invoke("beklekalk");
    if (isstart) {
        if (!loadcheck) {
            jumpkilit = true;
        } else {
            agent_back_on();
            freeze_rotation();
            loadcheck = false;
        }
    }
    inbounce = false;
}

void PatrolAgent5::on_collision_exit(const engine::Collision& c) {
    if (c.game_object && (c.game_object->compare_tag(tags::ground) || c.game_object->compare_tag(tags::groundclimb)))
        ground_contact_ends();
}

ENGINE_COMPONENT(PatrolAgent5)

}  // namespace game
