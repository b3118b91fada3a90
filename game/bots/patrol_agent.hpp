#pragma once
// The bot of levels 1 to 4 (and of scenes without a round control, such as the
// cup scene). It runs the course toward one target at a time, picked from the
// `targets` groups each time it enters a numbered checkpoint zone, jumps where
// the course asks it to, and takes the shared knock-down protocol of
// BotAgentBase. What differs between its levels is in the tables of
// patrol_agent.cpp (set-up, zone rules) and in a few level checks below.
#include <string>

#include "game/bots/bot_agent_base.hpp"

namespace game {

class backscript;

// How a checkpoint zone picks its target.
enum class ZoneRule { None, Random, DirectRandom, Nearest };
struct ZonePick {
    int group = 0;  // group k of `targets` (0: the zone changes nothing)
    ZoneRule rule = ZoneRule::None;
};
// The zone-to-group table of PatrolAgent per level.
ZonePick patrol_zone_pick(int level, int zone);

// Set-up of PatrolAgent per level, applied when it is first enabled.
struct PatrolLevelSetup {
    float scale = 1.8f;
    bool agent_now = false;         // agent enabled at set-up (else at the release)
    float speed = 0;                // agent speed (0 keeps the template's)
    float down = 0, reset = 0;      // agentspeeddown / agentspeedreset (0 keeps the editor's)
    float jumpfloat = 0;            // forced jump strength (0 keeps the editor's)
    bool draw_jumperint = false;    // jumperint := random 1..4
    bool setposes_now = false;      // a first target before the release
    bool silindir_off = false;      // the cylinder sense object is switched off
};
PatrolLevelSetup patrol_level_setup(int level);

class PatrolAgent : public BotAgentBase {
public:
    float waitformovefloat = 0;  // level 3: seconds lying still in body mode

    bool serves_level(int level) const override { return level >= 1 && level <= 4; }

    void startmove() override;
    void setposes() override;

    // Jumps.
    void botjump();
    void botjumplucky();
    void botjumplast();
    void botbeklezip();
    void beklezipzip();
    void waitforjump();
    void beklejump();

    // --- lucky doors, level 2 (patrol_agent_lucky.cpp) ---
    engine::Ref<engine::CapsuleCollider> capscollider;  // the bot's own capsule when unset
    std::string rubberplayer = "rubberplayer";          // its physics material on this level
    engine::Ref<backscript> backgroupscript;             // fall-back points in front of the walls
    int luckypass = 0;                                   // walls passed (0..7)
    int israndom = 0;                                    // 0: the open door of the next wall; 1: any door
    engine::Ref<engine::GameObject> targettrans;         // the chosen door point
    void checkluckypos();
    void GoLuckyPoint(const Group& group);
    void bekleground();
    void checkopendoor();
    void checksurprisedoor();
    void check_randomdoor();
    void knock_controller();
    void botluckywallkick();
    void wallluckykick();
    void bekleluckykick_kalk();
    void enyakinbul();
    void GetClosestbackTarget(const Group& group);

    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;
    void on_collision_exit(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        BotAgentBase::reflect(r);
        r.method("waitforjump", &PatrolAgent::waitforjump)
            .method("beklejump", &PatrolAgent::beklejump)
            .method("beklezipzip", &PatrolAgent::beklezipzip)
            .method("bekleground", &PatrolAgent::bekleground)
            .method("bekleluckykick_kalk", &PatrolAgent::bekleluckykick_kalk);
        r.field("capscollider", &PatrolAgent::capscollider).field("rubberplayer", &PatrolAgent::rubberplayer);
    }

protected:
    void setup() override;
    KnockRules knock_rules() const override;

private:
    // Seconds until the next timed random jump (level 3).
    float timed_jump_delay();
    void pick(const ZonePick& z);
    void land_on_ground_trigger();
    void land_on_ground_body();
    engine::Routine beklecheckground();
    // Lucky doors: set-up, the pass triggers, arrival and the locked-door hit.
    void lucky_setup();
    void steer_to_door();
    void pass_door_trigger(engine::Name tag);
    void arrive_at_door();
    void hit_locked_door();
    uint32_t runner_id() const;
    // Whether the agent has reached its point: within minRemainingDistance, or held short of it
    // by the crowd round it for long enough (see patrol_agent.cpp).
    bool reached_point(float dt);

    engine::Vec3 stall_destination_;  // the point the stall watch is about
    float closest_left_ = 0;          // the least distance left to it so far
    float stalled_for_ = 0;           // seconds without getting nearer
};

}  // namespace game
