/*
 * Runs a bot that hops, is launched by pads and gets knocked by balls, with trigger contacts as
 * the main input. Zip triggers set zipzip, after which each grounded landing goes through
 * zipkontrol and raises injump; jump then halts the agent, lifts the bot off and leaves its flight
 * velocity to a delayed routine. A pad skips that request and launches directly through ultrazip.
 * Landing on ground hands the bot back to its agent, but only once release has set isstarted, and
 * inbounce shuts the landing branches off during a knock.
 */
#include "game/bots/patrol_agent8.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/core/tags.hpp"

namespace game {

namespace {
// One kind of zip jump: lift-off (x jumpfloat), dust, its log line, and the velocity it
// takes 0.1 s later (x jumpfloat; a normal jump follows the bot's forward direction).
struct ZipJump {
    float up;
    bool dust;
    const char* log;
    float x, z;
};
// With a jumpfloat of 10, a normal jump lifts off with 19 and then flies at 8 along its heading; a
// right jump lifts off with 9 and then takes 2 sideways and 4 forward.
constexpr ZipJump normal_jump{1.9f, true, "normalzipla", 0, 0.8f};
constexpr ZipJump right_jump{0.9f, true, "sagazipla", 0.2f, 0.4f};
constexpr ZipJump left_jump{0.9f, false, "solazipla", -0.2f, 0.4f};
constexpr float kPadUp = 2.1f, kPadForward = 0.8f, kPadCruise = 0.6f, kPadTurn = 0.5f;
constexpr float kBallGetupRetry = 0.5f;
}  // namespace

CandyCopy::CopyRules PatrolAgent8::copy_rules() const { return zip_rules(8, 1.9f); }

ZonePick PatrolAgent8::zone_pick(int zone) const {
    if (zone >= 1 && zone <= 12) return {zone, ZoneRule::DirectRandom};
    return {};
}

// Zone 7 looks for the nearest point first; the random pick that follows wins.
void PatrolAgent8::setposes() {
    if (levelint == copy_rules().level && checkpoint == 7) pick({7, ZoneRule::Nearest});
    CandyCopy::setposes();
}

void PatrolAgent8::setup() {
    CandyCopy::setup();
    if (groundkontroldefoult) groundkontroldefoult->set_active(false);
    if (groundkontrolyeni) groundkontrolyeni->set_active(true);
    store_headings();
}

void PatrolAgent8::startmove() { start_routine("waitmove", release()); }

engine::Routine PatrolAgent8::release() {
    // isstarted goes up only after the base wait has finished; until then land_on_ground does not
    // bring the agent back.
    co_await waitmove();
    isstarted = true;
}

// --- zips and jumps ---

void PatrolAgent8::zipkontrol() {
    // zipzip stays set after a request, so a single zip trigger keeps the bot hopping at later
    // landings; LoadCheckPoint clears it.
    if (isgrounded && zipzip) {
        injump = true;
        world().log("injuuuuuu");
    }
    world().log("zipzipfunc");
}

void PatrolAgent8::jump(Jump kind) {
    // Only the normal jump is tied to level 8; the side jumps have no level test here.
    if (kind == Jump::Normal && levelint != 8) return;
    const ZipJump& j = kind == Jump::Normal ? normal_jump : kind == Jump::Right ? right_jump : left_jump;
    agent_halt();
    lift_off(j.up, j.dust);
    world().log(j.log);
    start_routine("beklezforce", beklezforce(kind));
}

engine::Routine PatrolAgent8::beklezforce(Jump kind) {
    co_await engine::wait(0.1f);
    if (!rb) co_return;
    const ZipJump& j = kind == Jump::Normal ? normal_jump : kind == Jump::Right ? right_jump : left_jump;
    // The side jumps use world x and z and keep this vertical speed, so they go on climbing,
    // unlike the normal jump.
    const engine::Vec3 v = rb->velocity();
    // The straight hop trades its climb for speed along the bot's heading.
    rb->set_velocity(kind == Jump::Normal ? transform().forward() * (jumpfloat * j.z)
                                          : engine::Vec3(j.x * jumpfloat, v.y, j.z * jumpfloat));
}

void PatrolAgent8::jump_dropped(Jump kind) {
    world().log(kind == Jump::Normal ? "botjump_kapalı" : kind == Jump::Right ? "botjumpsa_kapalı" : "botjumpso_kapalı");
}

void PatrolAgent8::ultrazip() {
    if (levelint != 8) return;
    // The launch happens at once, without an injump request, so neither isgrounded nor zipzip is
    // asked for.
    agent_halt();
    if (rb) {
        const engine::Vec3 v = rb->velocity();
        rb->set_velocity(engine::Vec3(v.x, v.y, kPadForward * jumpfloat));
    }
    lift_off(kPadUp, true);
    world().log("normalzipla");
    start_routine("bekleultrazforce", pad_turn());
}

// In flight the bot turns left for a moment and then back to its start heading.
engine::Routine PatrolAgent8::pad_turn() {
    co_await engine::wait(0.1f);
    if (rb) {
        const engine::Vec3 v = rb->velocity();
        // With a jumpfloat of 10 the forward speed goes from the 8 set at launch to 6, while
        // sideways and vertical speed are kept.
        rb->set_velocity(engine::Vec3(v.x, v.y, kPadCruise * jumpfloat));
    }
    director = 0;
    co_await engine::wait(kPadTurn);
    director = 1;
}

// --- every frame ---

void PatrolAgent8::copy_frame() {
    turn_heading();
    // The extra downward pull is left out while the bot is on a slope; the groundclimb triggers
    // below maintain sloped.
    if (!sloped && rb) rb->add_force(engine::Vec3(0, -gravityfloat, 0));
}

// --- knocks and respawn ---

// A ball get-up that finds the bot off the navigation mesh (still tumbling) tries again
// shortly: this level's landings ignore a knocked bot, so nothing else would get it up.
BotAgentBase::KnockRules PatrolAgent8::knock_rules() const {
    KnockRules k = ZipCopy::knock_rules();
    k.ball_getup_retry = kBallGetupRetry;
    return k;
}

void PatrolAgent8::LoadCheckPoint() {
    CandyCopy::LoadCheckPoint();
    zipzip = false;
    start_routine("bekleload", bekleload());
}

engine::Routine PatrolAgent8::bekleload() {
    // The targets are picked only once the bot is in agent mode again, however many frames that
    // takes after the respawn.
    co_await engine::wait_until([this] { return inagent; });
    setposes();
}

// --- contacts ---

void PatrolAgent8::land_on_ground() {
    // Set first, because zipkontrol asks for a jump only when the bot is grounded.
    isgrounded = true;
    zipkontrol();
    // Before the start a landing may still request a hop, but the agent stays as it is and a
    // pending pad re-target is kept for a later landing.
    if (!isstarted) return;
    if (!inagent) agent_back_on();
    if (jumppadforce) {
        // Cleared here so that one pad launch leads to one new pick and not to one at every later
        // landing.
        jumppadforce = false;
        setposes();
    }
}

void PatrolAgent8::on_trigger_enter(engine::Collider& other) {
    ZipCopy::on_trigger_enter(other);
    engine::GameObject& o = other.game_object();
    const engine::Name tag = o.tag();
    if (tag == tags::jumppad) {
        ultrazip();
        jumppadforce = true;
        if (auto* anim = o.get_component<engine::Animation>()) anim->play();
    } else if (tag == tags::ziprandom) {
        zipzip = true;
        zipkontrol();
        world().log("zipkontrololol");
    } else if (tag == tags::ziplasinmi) {
        // Raises the request without the grounded test in zipkontrol, so this volume asks for a
        // jump even from a bot in the air.
        injump = true;
        world().log("injuuuuuu");
        zipzip = true;
        zipkontrol();
    }
    // A knocked bot must not be marked as grounded or given its agent back by the surfaces below,
    // while the pad and zip triggers above still act on it.
    if (inbounce) return;
    if (tag == tags::ground) {
        land_on_ground();
    } else if (tag == tags::pistonground) {
        isgrounded = true;
        zipkontrol();
    } else if (tag == tags::groundclimb) {
        sloped = true;
        if (!inagent) {
            if (agent) agent->set_enabled(true);
            inagent = true;
            world().log("setaraposes2");
        }
        isgrounded = true;
    }
}

void PatrolAgent8::on_trigger_exit(engine::Collider& other) {
    ZipCopy::on_trigger_exit(other);
    const engine::Name tag = other.game_object().tag();
    // Leaving one slope volume does not prove that the bot has left the slope, since it may
    // already be inside the next one, so a stay event settles it.
    if (tag == tags::groundclimb) slopekontrol = true;
    if (tag == tags::ground) world().log("groundtriggerexit");
}

void PatrolAgent8::on_trigger_stay(engine::Collider& other) {
    ZipCopy::on_trigger_stay(other);
    if (!slopekontrol) return;
    // A single stay event decides, whichever trigger sends it: another groundclimb volume keeps
    // sloped true, and a different tag clears it.
    slopekontrol = false;
    sloped = other.game_object().compare_tag(tags::groundclimb);
}

void PatrolAgent8::ground_exit_checked(bool still_on) {
    world().log(still_on ? "içinde hala" : "yeni çıktı");
    ZipCopy::ground_exit_checked(still_on);
}

void PatrolAgent8::on_collision_enter(const engine::Collision& c) {
    ZipCopy::on_collision_enter(c);
    if (!c.game_object || !c.game_object->compare_tag(tags::jumpball) || inbounce) return;
    injumpball = true;
    world().log("botball_kick");
    // Forces do not move a kinematic body, so it is handed to physics before the kick.
    if (rb) rb->set_kinematic(false);
    botballkick();
    // While this is set, further ball hits return early above and the landing triggers are
    // ignored.
    inbounce = true;
}

ENGINE_COMPONENT(PatrolAgent8)

}  // namespace game
