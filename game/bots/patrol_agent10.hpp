#pragma once
#include "game/bots/hex_runner.hpp"

namespace game {

// The figures of the results scene (build index 10). Built like the hex-floor
// bot without its hole logic; entering a launch trigger ("l1") throws it into a
// pose pitched -50 degrees, and once it touches "ground" it slides along its own
// up axis, its roll (and with it the direction) changing every second or two.
class PatrolAgent10 : public HexRunner {
public:
    bool skyrot = false;           // launched: turning to the launch pose
    bool skyrotgrounded = false;   // landed after the launch: sliding
    float skyrotlerp = 5;          // rate of turning to the launch pose
    float skyz = 0;                // roll of the launch pose, degrees
    float skyvelocity = 20;        // sliding speed

    bool serves_level(int level) const override { return level == 10; }
    // One of the idle moves before the start, or none.
    void randomanimation() override;

    void update() override;
    void fixed_update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        HexRunner::reflect(r);
        r.field("skyrotlerp", &PatrolAgent10::skyrotlerp).field("skyz", &PatrolAgent10::skyz)
            .field("skyvelocity", &PatrolAgent10::skyvelocity);
    }

protected:
    void setup() override;
    float start_scale() const override { return 1.8f; }
    void makemove() override;

private:
    engine::Routine bekleskyjump();
    engine::Routine beklezfloat();
};

}  // namespace game
