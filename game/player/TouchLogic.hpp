#pragma once
// Logs the touches on the screen and keeps a ray through the last one.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/render/components.hpp"

namespace game {

class CameraManager;

// A half-line from a camera through a screen point.
struct TouchRay {
    engine::Vec3 origin;
    engine::Vec3 direction;
};

class TouchLogic : public engine::Component {
public:
    engine::Ref<engine::Camera> gamecamera;
    bool ekrandokundu = false;   // also read each touch's phase
    TouchRay ray;
    static inline int currTouch = 0;  // shared by every instance
    engine::Ref<CameraManager> camerascript;
    int touch2Watch = 64;

    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("gamecamera", &TouchLogic::gamecamera).field("ekrandokundu", &TouchLogic::ekrandokundu)
            .field("camerascript", &TouchLogic::camerascript).field("touch2Watch", &TouchLogic::touch2Watch);
    }
};

}  // namespace game
