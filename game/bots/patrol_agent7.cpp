/*
 * Drives a bot through a field of pads by turning contacts into jump requests. A trigger or
 * collision sets isgrounded and zipzip, zipkontrol turns them into one of three jump flags, and
 * jump lifts the bot off and starts a routine that sets its flight velocity shortly after. Bots
 * that do not zip are moved by mazemove, which fixed_update turns into a forward velocity at each
 * step. Bombs work through inexplode: bombkontrol sets it, and the next landing contact exchanges
 * it for a delayed beklebombkalk.
 */
#include "game/bots/patrol_agent7.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
// What a zip jump does 0.1 s after lift-off, per kind (x jumpfloat).
struct ZipForward {
    bool sets_x;
    float x, z;
    int director;  // the heading it turns to
};
// With a jumpfloat of 10, a normal zip gets 7 forward and keeps its sideways speed, while a right
// zip gets 3 sideways and 6.5 forward.
constexpr ZipForward normal_forward{false, 0, 0.7f, 1};
constexpr ZipForward right_forward{true, 0.3f, 0.65f, 2};
constexpr ZipForward left_forward{true, -0.3f, 0.65f, 0};
constexpr float kLiftOff = 1.1f;
}  // namespace

CandyCopy::CopyRules PatrolAgent7::copy_rules() const { return zip_rules(7, 2.0f); }

// The table of level 6: zone 2 takes the nearest point, zones 9 to 11 reuse groups 8 and 2.
ZonePick PatrolAgent7::zone_pick(int zone) const {
    // Tested before the 1 to 8 range below, which would otherwise give zone 2 a random pick.
    if (zone == 2) return {2, ZoneRule::Nearest};
    if (zone == 9) return {8, ZoneRule::DirectRandom};
    if (zone == 10 || zone == 11) return {2, ZoneRule::DirectRandom};
    if (zone >= 1 && zone <= 8) return {zone, ZoneRule::DirectRandom};
    return {};
}

void PatrolAgent7::setup() {
    CandyCopy::setup();
    zipper = world().random().range(0, 5) < 3;
    store_headings();
}

// --- zips ---

void PatrolAgent7::zipkontrol() {
    if (!isgrounded || !zipzip) return;
    // The upper bound is exclusive, so n runs from 1 to 9: 6 asks for a right jump, 7 for a left
    // one and the other seven values for a normal one.
    const int n = world().random().range(1, 10);
    if (n == 6) injumpsa = true;
    else if (n == 7) injumpso = true;
    else injump = true;
    world().log("kontrollü zipla");
    // Uses up the permission, so a second contact cannot ask for another jump until zipzip is set
    // again.
    zipzip = false;
}

void PatrolAgent7::jump(Jump kind) {
    // Side jumps are dropped outside level 7, while a normal jump is not tied to a level here.
    if (kind != Jump::Normal && levelint != 7) return;
    if (inagent) {
        // Only the straight jump hands the editor's velocity to agent and body.
        const bool straight = kind == Jump::Normal;
        if (straight && agent && agent->enabled()) agent->set_velocity(agentvel);
        agent_halt();
        if (straight && rb) rb->set_velocity(agentvel);
    }
    lift_off(kLiftOff, kind != Jump::Left);
    start_routine("zipforward", zip_forward(kind));
}

engine::Routine PatrolAgent7::zip_forward(Jump kind) {
    co_await engine::wait(0.1f);
    const ZipForward& f = kind == Jump::Normal ? normal_forward : kind == Jump::Right ? right_forward : left_forward;
    if (rb) {
        // Read after the wait, so the vertical speed the bot has at that moment is carried over
        // and only the horizontal part changes.
        const engine::Vec3 v = rb->velocity();
        rb->set_velocity(engine::Vec3(f.sets_x ? f.x * jumpfloat : v.x, v.y, f.z * jumpfloat));
    }
    director = f.director;
}

// --- every frame and step ---

void PatrolAgent7::update() {
    turn_heading();
    CandyCopy::update();
}

void PatrolAgent7::copy_frame() {
    if (!inagent && rb) set_run(rb->velocity().length() > 0.01f);
}

void PatrolAgent7::fixed_update() {
    if (!rb) return;
    rb->add_force(engine::Vec3(0, -gravityfloat, 0));
    if (mazemove) {
        const engine::Vec3 v = rb->velocity();
        // Replaces the forward speed instead of adding to it, so the push does not build up: a
        // 0.02 s step with mazemovefloat at 300 gives 6 units per second. Sideways and vertical
        // speed are kept.
        rb->set_velocity(engine::Vec3(v.x, v.y, world().time().delta_time() * mazemovefloat));
        if (!pushing_) world().log("mazemoveee");
    }
    pushing_ = mazemove;
}

// --- bombs and knocks ---

void PatrolAgent7::bombkontrol() {
    // A get-up still pending from an earlier bomb would stand the bot up in the middle of this
    // throw.
    cancel_invoke("beklebombkalk");
    mazemove = false;
    // With no axis frozen the blast can tumble the bot; beklebombkalk locks x and z again.
    if (rb) rb->set_constraints(engine::ConstraintsNone);
    inexplode = true;
}

void PatrolAgent7::schedule_bomb_getup() {
    invoke("beklebombkalk", world().random().range(1.0f, 1.5f));
    inbeklebombkalk = true;
    // Cleared as soon as the get-up is scheduled, so further contacts during the wait do not
    // schedule a second one.
    inexplode = false;
}

void PatrolAgent7::beklebombkalk() {
    isgrounded = true;
    const engine::Quat q = transform().rotation();
    transform().set_rotation(engine::Quat::euler(0, q.y, 0));
    if (rb) {
        rb->set_constraints(engine::ConstraintsNone);
        rb->set_constraints(engine::FreezeRotationX | engine::FreezeRotationZ);
    }
    zipzip = true;
    mazemove = false;
    inbeklebombkalk = false;
    world().log("hexetrafdegdi");
}

void PatrolAgent7::kick() {
    // While mazemove is set, fixed_update would overwrite any forward velocity the knock gives.
    mazemove = false;
    CandyCopy::kick();
}

void PatrolAgent7::LoadCheckPoint() {
    CandyCopy::LoadCheckPoint();
    agent_off();
    zipzip = true;
}

// --- contacts ---

void PatrolAgent7::land_on_pad() {
    if (inexplode) schedule_bomb_getup();
    if (zipper) {
        zipzip = true;
        // zipkontrol tests both flags, so they must be set before the call.
        isgrounded = true;
        zipkontrol();
    } else {
        mazemove = true;
    }
}

void PatrolAgent7::on_trigger_enter(engine::Collider& other) {
    ZipCopy::on_trigger_enter(other);
    const engine::Name tag = other.game_object().tag();
    if (tag == tags::ziprandom) {
        zipzip = true;
        isgrounded = true;
        inmaze = true;
        zipkontrol();
        world().log("22");
    } else if (tag == tags::ground && inmaze) {
        land_on_pad();
    } else if (tag == tags::cheese) {
        // Every jump left the agent halted: it runs again from here.
        if (rb) rb->set_use_gravity(true);
        agent_back_on();
        setposes();
    }
}

void PatrolAgent7::on_collision_enter(const engine::Collision& c) {
    ZipCopy::on_collision_enter(c);
    if (!c.game_object) return;
    const engine::Name tag = c.game_object->tag();
    if ((tag == tags::ground || tag == tags::hexetraf) && inexplode) schedule_bomb_getup();
    if (tag == tags::hexetraf) {
        isgrounded = true;
        // Ends the push first, or fixed_update would keep forcing the forward speed during the
        // jump that follows.
        mazemove = false;
        zipzip = true;
        zipkontrol();
        world().log("hexetrafdegdi");
    }
}

ENGINE_COMPONENT(PatrolAgent7)

}  // namespace game
