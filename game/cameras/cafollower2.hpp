#pragma once
// A third-person camera that orbits the player under the stick: sideways
// turns it round, up and down push it away and pull it in. Walls on the
// occlusion layers between the player and the camera bring it in front of
// the wall, at the height it would have had.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace game {

class cafollower2 : public engine::Component {
public:
    float DistanceAway = 1.5f;   // how far back along the offset direction
    float minDistance = 1;
    float maxDistance = 2;
    float DistanceUp = -2;       // height added to the look point
    float smooth = 4;            // glide rate per second toward the wanted position
    float rotateAround = 70;     // yaw of the offset, degrees
    engine::Ref<engine::GameObject> target;  // the player; looked up by tag while empty
    int CamOcclusion = 1;        // layer mask of the walls the camera stays in front of
    float cameraHeight = 55;     // pitch of the offset, degrees
    float cameraPan = 0;         // roll of the offset, degrees
    float camRotateSpeed = 180;  // degrees per second at full sideways stick
    engine::Vec3 camPosition;    // wanted position this frame
    engine::Vec3 camMask;        // end point of the wall test
    float HorizontalAxis = 0, VerticalAxis = 0;  // the stick as read this frame

    void start() override;
    void late_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("DistanceAway", &cafollower2::DistanceAway).field("minDistance", &cafollower2::minDistance)
            .field("maxDistance", &cafollower2::maxDistance).field("DistanceUp", &cafollower2::DistanceUp)
            .field("smooth", &cafollower2::smooth).field("rotateAround", &cafollower2::rotateAround)
            .field("target", &cafollower2::target).field("CamOcclusion", &cafollower2::CamOcclusion)
            .field("cameraHeight", &cafollower2::cameraHeight).field("cameraPan", &cafollower2::cameraPan)
            .field("camRotateSpeed", &cafollower2::camRotateSpeed);
    }

private:
    // Starts the orbit 45 degrees off the target's heading.
    void face_target();
    bool faced_ = false;
};

}  // namespace game
