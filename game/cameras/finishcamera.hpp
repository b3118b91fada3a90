#pragma once
// The results scene's camera: it holds still while the figures drop, then
// glides to its overview spot 2.5 s after the scene starts.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class finishcamera : public engine::Component {
public:
    float lerfloat = 1;    // glide rate per second
    bool islerp = false;   // gliding
    engine::Ref<engine::GameObject> lastpos;  // the spot to glide to

    void start() override;
    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("lerfloat", &finishcamera::lerfloat).field("lastpos", &finishcamera::lastpos);
    }

private:
    engine::Routine beklelerp();
};

}  // namespace game
