#pragma once
// The older race rig. It flies the same intro as the race camera and hands
// over to the round control the same way, but its follow is a plain
// position glide toward a fixed point, and only in level 7. It learns the
// player's follow point only in level 9.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/cameras/intro_flight.hpp"

namespace game {

class mainmanager;

class camerafollower : public IntroFlightRig {
public:
    float followSpeed = 1;            // level-7 glide rate per second
    int levelint = 1;                 // level number, set in the scene
    engine::Ref<engine::GameObject> target;        // where the level-7 glide goes

    void awake() override;
    void late_update() override;

    template <class R>
    static void reflect(R& r) {
        reflect_flight(r);
        r.field("followSpeed", &camerafollower::followSpeed).field("levelint", &camerafollower::levelint)
            .field("target", &camerafollower::target);
    }

private:
    engine::Routine bekletarget();
    // Signed: a rig that starts past the goal along the course arrives at once.
    bool arrived(float goal_z, float rig_z) const override { return goal_z - rig_z <= lerpdivorced; }
};

}  // namespace game
