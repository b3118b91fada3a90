#pragma once
// A showcase camera that one finger swipes round a target. Sideways finger
// movement turns it about the vertical; two fingers leave it alone.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace game {

class CameraTargetOrientationScript : public engine::Component {
public:
    bool enableRotation = true;
    engine::Ref<engine::GameObject> target;  // what the camera circles and looks at
    float _smoothness = 0.5f;                // share of the way to the wanted position per frame
    engine::Vec3 _cameraOffset;              // camera minus target, turned by the swipes
    float rotationSpeedTouch = 5;            // degrees per pixel of swipe, at most one pixel a frame
    // Kept for the scene data; the camera does not use them.
    float rotationSpeedMouse = 5, zoomSpeedMouse = 10, zoomSpeedTouch = 0.5f;

    void start() override;
    void late_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("enableRotation", &CameraTargetOrientationScript::enableRotation)
            .field("target", &CameraTargetOrientationScript::target)
            .field("_smoothness", &CameraTargetOrientationScript::_smoothness)
            .field("rotationSpeedTouch", &CameraTargetOrientationScript::rotationSpeedTouch)
            .field("rotationSpeedMouse", &CameraTargetOrientationScript::rotationSpeedMouse)
            .field("zoomSpeedMouse", &CameraTargetOrientationScript::zoomSpeedMouse)
            .field("zoomSpeedTouch", &CameraTargetOrientationScript::zoomSpeedTouch);
    }
};

}  // namespace game
