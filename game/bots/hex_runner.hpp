#pragma once
// What the hex-floor bot and its results-scene copy share. Unlike the racing
// bots they are not navigation agents: a rigid body runs straight ahead along
// its own forward axis at `normalvelocity` while it stands on the floor, turns
// only when its code rotates it, and leaves the floor by jumping or falling.
#include "game/bots/bot_agent_base.hpp"

namespace game {

class HexRunner : public BotAgentBase {
public:
    float normalvelocity = 6.5f;   // running speed, units per second
    engine::Vec3 rotvector;        // local velocity: (0, 0, normalvelocity)
    float distToGround = 0;        // the capsule's vertical half size, taken at start
    float massfloat = 0;
    bool isstarted = false;
    bool grounddetect = false;     // airborne since the last landing
    engine::Ref<engine::GameObject> groundkontroldefoult, groundkontrolyeni;
    engine::Ref<engine::GameObject> hexdetector;  // the probes' holder

    // Released by the round control: a short random stagger, then makemove.
    void startmove() override;
    // A ray straight down from the capsule's centre, distToGround + 0.05 long, sees the floor layer.
    bool IsGrounded() const;

    void on_trigger_enter(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        BotAgentBase::reflect(r);
        r.field("normalvelocity", &HexRunner::normalvelocity)
            .field("groundkontroldefoult", &HexRunner::groundkontroldefoult)
            .field("groundkontrolyeni", &HexRunner::groundkontrolyeni)
            .field("hexdetector", &HexRunner::hexdetector)
            .method("makemove", &HexRunner::makemove);
    }

protected:
    void setup() override;
    // Scale the copy gives the bot when it is first enabled.
    virtual float start_scale() const = 0;
    // The start of the run once the stagger is over.
    virtual void makemove() = 0;

    // "run" back on at the first grounded frame after being airborne.
    void landing_rule();
    // Physics step: on the floor the body runs along its forward axis.
    void run_step();
    engine::Routine waitmove();
    engine::Animator* animator() const { return melloanimator.get(); }

private:
    // The last ground test: the frame's test and the next physics step's are made at the
    // same spot (the body moves only in the step), and only a vanishing tile changes the floor.
    struct GroundTest {
        bool valid = false, grounded = false;
        engine::Vec3 from;
        uint64_t floors = 0;
    };
    mutable GroundTest ground_;
};

}  // namespace game
