#pragma once
// The race camera rig ("Camera Holder"). At round start it flies over the
// course to a far viewpoint, jumps behind the start and hands over to the
// round control; then it follows the player's character every frame, turning
// slowly while the player steers backward or was just hit.
#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/cameras/intro_flight.hpp"

namespace game {

class mainmanager;

class CameraManager : public IntroFlightRig {
public:
    engine::Quat newRotation;           // look rotation being approached
    bool inrot = false;                 // true: yaw-only look, turn speed rising toward rotmax
    float rotmultiplier = 1;            // how fast rotspeed and movespeed reach their limits
    float rotspeed = 1;                 // current turn speed (factor per second)
    float rotmax = 5, rotmin = 1;       // limits of rotspeed in the two turning modes
    float movespeed = 1;                // current follow speed (factor per second)
    float movemax = 5;
    engine::Ref<engine::GameObject> camdragtransform;  // frame the stick's axes map to
    int levelint = 1;
    engine::Quat slopedquaternion;      // view tilt inside a slope zone
    engine::Vec3 targetPosition2;       // slide level: working value of the follow
    engine::Vec3 slopedtarget;          // slide level: where the rig goes inside a slope zone
    float speed = 0;                    // working value of FollowTarget
    bool inslope = false;
    float followSpeed = 1;
    engine::Ref<engine::GameObject> target;  // the player's character
    // Comfort options of the settings panel (set by game/frontend/comfort): 0..1 slows the
    // follow down to a quarter; steady keeps the view level instead of pitching with the runner.
    float comfortsmoothing = 0;
    bool comfortsteady = false;

    // Back behind the character after a fall: rig onto the follow point, level look at him.
    void jetset();
    // The character entered a slope zone: tilt the view.
    void setslopedVariables();
    // The character left a slope zone.
    void setresetVariables();
    void setresetl8Variables();
    // Scene-bound helpers without a caller in code.
    void beklejet();
    void FollowTarget(float d);

    void awake() override;
    void late_update() override;

    template <class R>
    static void reflect(R& r) {
        reflect_flight(r);
        r.field("inrot", &CameraManager::inrot).field("rotmultiplier", &CameraManager::rotmultiplier)
            .field("rotspeed", &CameraManager::rotspeed).field("rotmax", &CameraManager::rotmax)
            .field("rotmin", &CameraManager::rotmin).field("movespeed", &CameraManager::movespeed)
            .field("movemax", &CameraManager::movemax)
            .field("camdragtransform", &CameraManager::camdragtransform).field("levelint", &CameraManager::levelint)
            .field("followSpeed", &CameraManager::followSpeed)
            .method("jetset", &CameraManager::jetset).method("setslopedVariables", &CameraManager::setslopedVariables)
            .method("setresetVariables", &CameraManager::setresetVariables)
            .method("setresetl8Variables", &CameraManager::setresetl8Variables)
            .method("beklejet", &CameraManager::beklejet);
    }

private:
    engine::Routine bekletarget();
    // Arrival is judged along the course only; x and y may still differ.
    bool arrived(float goal_z, float rig_z) const override { return std::fabs(goal_z - rig_z) <= lerpdivorced; }
    void follow_player(float dt);
    void follow_slide(float dt);
    // The rotation looking from the rig at the character (pitch included).
    engine::Quat look_at_target() const;
};

}  // namespace game
