/*
 * Implements the movement shared by the two zip behaviours: stored headings, the turn between
 * them, the lift-off and the confirmation of a ground exit. The turn reads the heading chosen by
 * `director` and clears that choice when it ends. The exit check spans two trigger callbacks,
 * linked by `kontrolground`.
 */
#include "game/bots/zip_copies.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/pool/pool.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/core/tags.hpp"

namespace game {

CandyCopy::CopyRules ZipCopy::zip_rules(int level, float scale) {
    CopyRules r;
    r.level = level;
    r.scale = scale;
    r.arrival_needs_ground = true;
    r.getup_steers_always = false;
    return r;
}

void ZipCopy::candy_hit_begins() {
    inbounce = true;
    world().log("candybarHit");
    // Sets the velocity outright, so the speed the body had before the hit is lost.
    if (rb) rb->set_velocity(agentvel);
}

void ZipCopy::store_headings() {
    const engine::Quat q = transform().rotation();
    resetquat = q;
    soquat = engine::Quat::euler(q.x, q.y - 30, q.z);
    saquat = engine::Quat::euler(q.x, q.y + 30, q.z);
}

const engine::Quat* ZipCopy::heading_target() const {
    switch (director) {
        case 0: return &soquat;
        case 1: return &resetquat;
        case 2: return &saquat;
        default: return nullptr;
    }
}

void ZipCopy::turn_heading() {
    const engine::Quat* target = heading_target();
    if (!target) return;
    // The share of the remaining turn made this frame: a factor of 5 and a 0.02 s frame give 0.1.
    const float t = rotlerpfloat * world().time().delta_time();
    transform().set_rotation(engine::slerp(transform().rotation(), *target, t));
    // 5 matches no heading, so heading_target() returns null and later calls do nothing until
    // `director` is set again.
    if (std::abs(target->y - transform().euler_angles().y) < 1) director = 5;
}

void ZipCopy::lift_off(float up, bool dust) {
    if (rb) {
        rb->set_use_gravity(true);
        const engine::Vec3 v = rb->velocity();
        // The vertical speed is replaced, not added to, so a falling bot leaves as fast as a
        // standing one.
        rb->set_velocity(engine::Vec3(v.x, up * jumpfloat, v.z));
    }
    if (dust) {
        // Without a dust point, the bot's own position is used.
        const engine::Vec3 feet = dusttransform ? dusttransform->transform().position() : transform().position();
        engine::pool::spawn(world(), "jumppart", feet);
    }
    set_run(false);
    request_sound(&botsoundmanager::jumpsoundplay, "jump");
}

// --- the ground-exit check ---

void ZipCopy::on_trigger_exit(engine::Collider& other) {
    CandyCopy::on_trigger_exit(other);
    // `isgrounded` is not cleared by this line; the next stay report decides.
    if (other.game_object().compare_tag(tags::ground)) kontrolground = true;
}

void ZipCopy::on_trigger_stay(engine::Collider& other) {
    if (!kontrolground) return;
    // Cleared before the call, so one exit is judged by a single stay report.
    kontrolground = false;
    ground_exit_checked(other.game_object().compare_tag(tags::ground));
}

void ZipCopy::ground_exit_checked(bool still_on) {
    // A stay report from ground means the bot still touches some ground trigger, so the flag is
    // left alone.
    if (!still_on) isgrounded = false;
}

}  // namespace game
