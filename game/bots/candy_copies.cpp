/*
 * Moves a bot from zone to zone while a derived copy supplies the numbers, the zone table and the
 * jumps. A checkpoint trigger stores its zone, setposes() asks the copy's table for a group, and
 * pick() replaces the target and steers to it. A candy-bar contact takes the other path: the agent
 * is halted, the rigid body is pushed and spun, and beklekalk() runs 1 s later to bring the agent
 * back. inagent tells the two modes apart, and update() looks for arrival only while it is set.
 */
#include "game/bots/candy_copies.hpp"

#include <charconv>

#include "engine/core/world.hpp"
#include "game/bots/targets.hpp"
#include "game/core/tags.hpp"

namespace game {

int CandyCopy::zone_number(const std::string& name) {
    // The one zone without a number; no copy's table has it, so it changes nothing.
    if (name == "checkrandom") return 13;
    int n = 0;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name must parse: "12" gives 12, while "12a", "a12" and an empty name give -1.
    return err == std::errc() && end == name.data() + name.size() ? n : -1;
}

ZonePick level6_zone_pick(int zone) {
    // Zone 2 has to be tested before the 1 to 8 range below, which would pick its point at random.
    if (zone == 2) return {2, ZoneRule::Nearest};
    if (zone == 9) return {8, ZoneRule::DirectRandom};
    if (zone == 10 || zone == 11) return {2, ZoneRule::DirectRandom};
    if (zone >= 1 && zone <= 8) return {zone, ZoneRule::DirectRandom};
    return {};
}

// The level number stays 1 until the controller sets it before the race, so the
// pick made here chooses nothing unless the scene set it.
void CandyCopy::setup() {
    transform().set_local_scale(engine::Vec3::one() * copy_rules().scale);
    if (silindirkontrol) silindirkontrol->set_active(false);
    BotAgentBase::setup();
    if (agent) agent->set_enabled(true);
    setposes();
}

BotAgentBase::KnockRules CandyCopy::knock_rules() const {
    KnockRules k;
    k.getup_needs_ground = false;
    k.respawn_zeroes_agent = false;
    k.kick_stops_agent = true;
    k.rotkick_depth = 125;
    k.cheese_factor = 5;
    return k;
}

// --- targets ---

void CandyCopy::setposes() {
    // In any other level the current target stays as it is.
    if (levelint != copy_rules().level) return;
    pick(zone_pick(checkpoint));
}

void CandyCopy::pick(const ZonePick& z) {
    if (!targetscript || (z.rule != ZoneRule::DirectRandom && z.rule != ZoneRule::Nearest)) return;
    targets::Group* group = targetscript->group(z.group);
    if (!group || group->empty()) return;
    // The upper bound of range() is exclusive, so a group of 4 gives an index from 0 to 3.
    int i = z.rule == ZoneRule::Nearest ? target_rules::closest(*group, transform().position())
                                        : world().random().range(0, int(group->size()));
    // Leaving before points is cleared keeps the old target.
    if (i < 0) return;
    points.clear();
    points.push_back((*group)[size_t(i)]);
    godirectnext();
}

// --- modes ---

void CandyCopy::stand_up() {
    // up().y is the cosine of the tilt, so a lean of less than about 26 degrees is left alone.
    if (!rb || transform().up().y > 0.9f) return;
    // The centre and its distance to the feet are read before the turn, because both results below
    // are built from them.
    const engine::Vec3 centre = rb->world_center_of_mass();
    const float feet_to_centre = (centre - transform().position()).length();
    engine::Vec3 facing = transform().forward();
    facing.y = 0;
    // A body facing straight up or down has no heading left once y is dropped, and a near-zero
    // vector cannot be normalized.
    if (facing.sqr_length() < 1e-6f) facing = engine::Vec3::forward();
    transform().set_rotation(engine::Quat::look_rotation(facing.normalized()));
    // With the centre at height 1.5 and 1 unit from the feet, the origin ends at height 0.5,
    // directly below the centre.
    transform().set_position(centre - engine::Vec3(0, feet_to_centre, 0));
    rb->set_angular_velocity(engine::Vec3::zero());
}

void CandyCopy::agent_back_on() {
    if (agent) {
        if (!agent->enabled()) {
            // Before the agent is enabled, so that it binds from the upright position.
            stand_up();
            agent->set_enabled(true);
        }
        if (agent->is_on_navmesh() && agent->is_stopped()) agent->set_stopped(false);
    }
    // Set even without an agent or off the mesh; beklekalk() tests the mesh itself when the copy's
    // rules ask for it.
    inagent = true;
}

void CandyCopy::agent_halt() {
    if (!inagent) return;
    if (agent && agent->enabled()) agent->set_stopped(true);
    agent_off();
}

// --- every frame ---

void CandyCopy::serve(bool& request, Jump kind) {
    if (!request) return;
    // Cleared before the ground test, so a request is spent in this frame whether it is served or
    // dropped.
    request = false;
    if (!isgrounded && !copy_rules().airborne_jumps) {
        jump_dropped(kind);  // dropped, not deferred
        return;
    }
    jump(kind);
    jumpkilit = true;
}

void CandyCopy::update() {
    serve(injump, Jump::Normal);
    serve(injumpsa, Jump::Right);
    serve(injumpso, Jump::Left);
    copy_frame();
    if (inagent && agent && agent->enabled()) set_run(agent->velocity().length() > 0.01f);
    const CopyRules rules = copy_rules();
    // While a path is pending, the remaining distance does not yet describe the new route and
    // could pass for an arrival.
    if (agent && agent->enabled() && inagent && !agent->path_pending() &&
        agent->remaining_distance() < minRemainingDistance && (!rules.arrival_needs_ground || isgrounded) &&
        (!rules.arrival_needs_mesh || agent->is_on_navmesh()))
        GoToNextPoint();
}

// --- knocks ---

void CandyCopy::candybarHit(engine::Vec3 velocity) {
    // A new hit restarts the wait: hits at 0 s and 0.6 s bring the get-up at 1.6 s, not at 1 s.
    cancel_invoke("beklekalk");
    candy_hit_begins();
    if (inagent) {
        // Must come before agent_halt(), which switches the agent off.
        if (agent && agent->enabled()) agent->set_velocity(candy_agent_velocity(velocity));
        agent_halt();
    }
    if (rb) {
        // Free to spin about the vertical axis only.
        rb->set_constraints(engine::ConstraintsNone);
        rb->set_constraints(engine::FreezeRotationX | engine::FreezeRotationZ);
        const bool positive = world().random().range(0, 2) == 1;
        // Only the horizontal part of the normal counts: (0.6, 0.8, 0) adds (2.4, 0, 0) and leaves
        // the vertical speed alone.
        rb->set_velocity(rb->velocity() + engine::Vec3(4 * hitDir.x, 0, 4 * hitDir.z));
        rb->add_torque(transform().up() * (positive ? 500.0f : -500.0f), engine::ForceMode::Impulse);
    }
    candy_hit_ends();
    invoke("beklekalk", 1.0f);
}

void CandyCopy::beklekalk() {
    const CopyRules rules = copy_rules();
    jumpkilit = false;
    // The knock is over: a bot left marked as knocked would be refused by every later landing.
    inbounce = false;
    // Read before agent_back_on(), which sets inagent and would hide the difference.
    const bool was_in_agent = inagent;
    if (!inagent) {
        agent_back_on();
        if (rules.getup_needs_mesh && (!agent || !agent->is_on_navmesh())) return;
    }
    if (rules.getup_steers_always || !was_in_agent) steer_to_last_point();
    freeze_rotation();
}

// --- contacts ---

void CandyCopy::on_trigger_enter(engine::Collider& other) {
    BotAgentBase::on_trigger_enter(other);
    engine::GameObject& o = other.game_object();
    const engine::Name tag = o.tag();
    if (tag == tags::finishground) {
        // The bot stops steering for good; its body keeps its physics.
        agent_off();
        set_enabled(false);
    } else if (tag == tags::checkcollider) {
        if (int n = zone_number(o.name()); n >= 0) {
            // Stored in any level; setposes() does the level test.
            checkpoint = n;
            setposes();
        }
    }
}

void CandyCopy::on_collision_enter(const engine::Collision& c) {
    BotAgentBase::on_collision_enter(c);
    if (!c.game_object || !c.game_object->compare_tag(tags::candybar)) return;
    // candybarHit() reads hitDir for the body's push, so it is set first. Without contact points
    // it is zero: the bot still spins and gets up but is not pushed.
    hitDir = c.contacts.empty() ? engine::Vec3::zero() : c.contacts[0].normal;
    candybarHit(hitDir * candyforce);
}

}  // namespace game
