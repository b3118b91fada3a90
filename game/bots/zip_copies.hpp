#pragma once
// What the bots of the two zip levels (7: zip field with bombs, 8: jump pads and
// balls) share on top of the candy-bar copies: three headings taken at set-up
// (the start heading and 30 degrees to either side) with a turn toward the one
// `director` names, the zip flag, the lift-off every zip jump starts with, and
// the check that confirms a bot really left a "ground" trigger: the exit only
// counts once the next trigger-stay report comes from something else.
#include "game/bots/candy_copies.hpp"

namespace game {

class ZipCopy : public CandyCopy {
public:
    bool zipzip = false;          // the next ground contact may trigger a zip jump
    bool kontrolground = false;   // a ground exit is being confirmed
    engine::Vec3 agentvel;        // given to agent and body as a jump or candy-bar hit starts
    engine::Quat resetquat, soquat, saquat;  // start heading, turned left, turned right
    int director = 1;             // heading target: 0 left, 1 start heading, 2 right, 5 none
    float rotlerpfloat = 5;       // turn rate factor

    // The heading target of `director` (null for none).
    const engine::Quat* heading_target() const;

    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        CandyCopy::reflect(r);
        r.field("agentvel", &ZipCopy::agentvel).field("rotlerpfloat", &ZipCopy::rotlerpfloat)
            .field("director", &ZipCopy::director);
    }

protected:
    // The start heading and the ones 30 degrees to either side. They are built from the
    // start rotation's raw quaternion components read as degrees: for a bot that starts
    // unrotated that is 30 degrees about the vertical axis.
    void store_headings();
    // One frame of the turn toward the heading target. It ends once the target's y
    // component and the current yaw in degrees are within 1 of each other.
    void turn_heading();
    // Gravity on and the body thrown up at `up` x jumpfloat (x and z kept); dust if
    // asked; "run" off and the jump sound.
    void lift_off(float up, bool dust);
    // A ground exit was confirmed (`still_on` false) or refuted by the next stay report.
    virtual void ground_exit_checked(bool still_on);
    // Both arrive only while grounded, and a get-up re-steers only a bot that had lost its agent.
    static CopyRules zip_rules(int level, float scale);
    // A candy bar marks the bot as knocked and hands agent and body the editor's velocity
    // before its own push is added.
    void candy_hit_begins() override;
    engine::Vec3 candy_agent_velocity(engine::Vec3) const override { return agentvel; }
};

}  // namespace game
