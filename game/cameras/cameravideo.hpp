#pragma once
// A side-on camera for recording the player. A second after the scene starts
// it puts the player on his mark and sets a flat overhead light; at 4 s it
// switches the normal game camera off and from then on it is the view. It
// runs along the line x = -7, y = 0 level with the player.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Light;
}

namespace game {

class cameravideo : public engine::Component {
public:
    engine::Ref<engine::GameObject> lighttransform;  // the main light's object
    engine::Ref<engine::Light> mainlight;
    engine::Ref<engine::GameObject> settransform;    // the player's mark
    engine::Ref<engine::GameObject> maincamera;      // the normal game camera's object
    engine::Ref<engine::GameObject> target;          // the player, found by tag
    engine::Vec3 faketransform;                      // wanted position this frame
    float lerpfloat = 2;                             // tracking rate per second

    void start() override;
    void update() override;
    // Finds the player, puts him on his mark and sets the recording light.
    void bekletarget();
    // Switches the normal game camera off.
    void beklecamera();

    template <class R>
    static void reflect(R& r) {
        r.field("lighttransform", &cameravideo::lighttransform).field("mainlight", &cameravideo::mainlight)
            .field("settransform", &cameravideo::settransform).field("maincamera", &cameravideo::maincamera)
            .field("lerpfloat", &cameravideo::lerpfloat)
            .method("bekletarget", &cameravideo::bekletarget).method("beklecamera", &cameravideo::beklecamera);
    }
};

}  // namespace game
