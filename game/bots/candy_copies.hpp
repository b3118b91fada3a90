#pragma once
// What the bot copies of levels 5 to 8 share on top of BotAgentBase: the candy-bar
// hit, zone triggers that act only in the copy's own level ("checkrandom" is zone
// 13), random and nearest picks that replace the target, the frame order (jump
// requests, the copy's own per-frame work, the run clip, arrival), the get-up and
// the knock differences (the agent halted before it is switched off, rotator push
// 125 below, cheese push x 5). Each copy states its level, scale, zone table and
// jumps in CopyRules and the hooks below; zones such as "destroy", "slowdown",
// "speeder" and "speederters" have no reaction here (copy 6 drives its conveyor
// from "speederters" itself).
#include <string>

#include "game/bots/bot_agent_base.hpp"
#include "game/bots/patrol_agent.hpp"

namespace game {

// The zone table of level 6, which copy 7 uses too: zone 2 takes the nearest point of gr2,
// zone 9 reuses gr8, zones 10 and 11 reuse gr2, the others their own group at random.
ZonePick level6_zone_pick(int zone);

class CandyCopy : public BotAgentBase {
public:
    float candyforce = 10;        // scale of the candy-bar push
    engine::Vec3 hitDir;          // normal of the last candy-bar (or swinging-ball) contact
    bool injumpsa = false, injumpso = false;  // right and left jump requests (copies 6 to 8)

    bool serves_level(int level) const override { return level == copy_rules().level; }
    // No pre-race draw in these levels.
    void randomanimation() override {}
    // The zone's pick, only in the copy's own level.
    void setposes() override;
    // A candy bar hit the bot: it spins about its vertical axis, is pushed along the
    // contact normal and gets up 1 s later unless another hit comes first.
    void candybarHit(engine::Vec3 velocity);
    void beklekalk() override;

    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        BotAgentBase::reflect(r);
        r.field("candyforce", &CandyCopy::candyforce);
    }

    // Zone number of a checkpoint trigger's name: "checkrandom" is 13, else its digits (-1 if neither).
    static int zone_number(const std::string& name);

protected:
    enum class Jump { Normal, Right, Left };

    // What a copy states about itself.
    struct CopyRules {
        int level = 0;                     // the level it drives; its zone triggers act only there
        float scale = 2;                   // uniform scale at set-up
        bool airborne_jumps = false;       // serve jump requests in the air instead of dropping them
        bool arrival_needs_ground = false; // arrival (GoToNextPoint) only while grounded
        bool arrival_needs_mesh = false;   // ... and only on the navigation mesh
        bool getup_steers_always = true;   // beklekalk re-steers even a bot already in agent mode
        bool getup_needs_mesh = false;     // beklekalk stops when the re-enabled agent is off the mesh
    };
    virtual CopyRules copy_rules() const = 0;
    // The copy's zone-to-group table.
    virtual ZonePick zone_pick(int zone) const = 0;
    // The copy's jump of that kind (a request is served at most once).
    virtual void jump(Jump kind) = 0;
    // A request that came while airborne and was dropped.
    virtual void jump_dropped(Jump) {}
    // The copy's own per-frame work (extra gravity, watches), between the jumps and the run clip.
    virtual void copy_frame() {}
    // Around a candy-bar hit.
    virtual void candy_hit_begins() {}
    virtual void candy_hit_ends() {}
    // The velocity the agent is given as it is switched off by a candy bar.
    virtual engine::Vec3 candy_agent_velocity(engine::Vec3 push) const { return push; }

    void setup() override;
    KnockRules knock_rules() const override;

    // Random (rule D) or nearest (rule N) point of group k, replacing the target, then steering.
    void pick(const ZonePick& z);
    // Enables and un-stops the agent if it is off, in agent mode after; a bot that lies tumbled
    // is stood up first (see stand_up).
    void agent_back_on();
    // A knock-up can leave the body lying on its side or upside down, its rotation frozen that
    // way, with its feet (the agent's anchor) out of reach of the mesh: the agent would never
    // bind again. Upright about its centre, keeping its heading, feet on the ground below.
    void stand_up();
    // Halts and switches off the agent if in agent mode.
    void agent_halt();

private:
    void serve(bool& request, Jump kind);
};

}  // namespace game
