#pragma once
// The intro flight and hand-over shared by the race camera and the older
// follower rig: fly toward a far viewpoint along the course, jump behind the
// start on arrival, then tell the round control 1 s after the follow begins
// (a second time when the follow point arrives late).
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace game {

class mainmanager;

class IntroFlightRig : public engine::Component {
public:
    engine::Vec3 offset;                           // distance from the follow point, set at the hand-over
    engine::Ref<engine::GameObject> cameraTarget;  // the player's follow point
    engine::Ref<mainmanager> mainmanagerscript;    // the round control told at the hand-over
    float lerpdivorced = 5;                        // arrival distance of the intro flight, along world z
    bool inobserver = true;                        // the intro flight runs
    engine::Ref<engine::GameObject> camsecondpos;  // goal of the intro flight
    engine::Ref<engine::GameObject> camthirdpos;   // viewpoint the rig jumps to on arrival
    float cameralerptime = 0;                      // current interpolation factor per second of the flight
    float cameralerpup_float = 1;                  // its growth per second
    float maxfloat = 2;                            // it grows only while below this
    bool camerafollow = false;                     // the follow runs

    void fixed_update() override;

    // The flight's loadable fields, for the derived rigs' field lists.
    template <class R>
    static void reflect_flight(R& r) {
        r.field("offset", &IntroFlightRig::offset)
            .field("mainmanagerscript", &IntroFlightRig::mainmanagerscript)
            .field("lerpdivorced", &IntroFlightRig::lerpdivorced)
            .field("inobserver", &IntroFlightRig::inobserver)
            .field("camsecondpos", &IntroFlightRig::camsecondpos)
            .field("camthirdpos", &IntroFlightRig::camthirdpos)
            .field("cameralerpup_float", &IntroFlightRig::cameralerpup_float)
            .field("maxfloat", &IntroFlightRig::maxfloat);
    }

protected:
    // Whether the rig counts as arrived, from the goal's and the rig's z.
    virtual bool arrived(float goal_z, float rig_z) const = 0;

private:
    engine::Routine bekletakip();
    engine::Routine checktransform();
    engine::Routine bekletakip2();
};

}  // namespace game
