#pragma once
// The older race rig. It flies the same intro as the race camera and hands
// over to the round control the same way, but its follow is a plain
// position glide toward a fixed point, and only in level 7. It learns the
// player's follow point only in level 9.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace game {

class mainmanager;

class camerafollower : public engine::Component {
public:
    float followSpeed = 1;            // level-7 glide rate per second
    int levelint = 1;                 // level number, set in the scene
    engine::Vec3 offset;              // written by the hand-over; the follow does not use it
    bool camerafollow = false;        // the follow runs
    engine::Ref<engine::GameObject> cameraTarget;  // the player's follow point (level 9 only)
    engine::Ref<mainmanager> mainmanagerscript;    // the round control told at the hand-over
    bool inobserver = true;           // the intro flight runs
    engine::Ref<engine::GameObject> camsecondpos;  // goal of the intro flight
    engine::Ref<engine::GameObject> camthirdpos;   // viewpoint the rig jumps to on arrival
    float lerpdivorced = 5;           // arrival distance ahead of the goal, along world z
    float cameralerptime = 0;         // current interpolation factor per second of the flight
    float maxfloat = 2;               // the factor grows only while below this
    float cameralerpup_float = 1;     // its growth per second
    engine::Ref<engine::GameObject> target;        // where the level-7 glide goes

    void awake() override;
    void fixed_update() override;
    void late_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("followSpeed", &camerafollower::followSpeed).field("levelint", &camerafollower::levelint)
            .field("mainmanagerscript", &camerafollower::mainmanagerscript)
            .field("inobserver", &camerafollower::inobserver)
            .field("camsecondpos", &camerafollower::camsecondpos).field("camthirdpos", &camerafollower::camthirdpos)
            .field("lerpdivorced", &camerafollower::lerpdivorced).field("maxfloat", &camerafollower::maxfloat)
            .field("cameralerpup_float", &camerafollower::cameralerpup_float)
            .field("target", &camerafollower::target);
    }

private:
    engine::Routine bekletarget();
    engine::Routine bekletakip();
    engine::Routine checktransform();
    engine::Routine bekletakip2();
};

}  // namespace game
