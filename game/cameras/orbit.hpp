#pragma once
// A follow rig for showcase scenes: it keeps the distance it starts at from
// one object, measured in that object's own axes, and turns to look at
// another. When the followed object turns, the rig swings round with it.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace game {

class orbit : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetmove;  // the object followed
    engine::Ref<engine::GameObject> targetrot;   // the object looked at
    float rotspeed = 2;    // turn rate per second
    float movespeed = 5;   // follow rate per second
    engine::Vec3 offset;   // taken at start: followed object minus rig

    void start() override;
    void late_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("targetmove", &orbit::targetmove).field("targetrot", &orbit::targetrot)
            .field("rotspeed", &orbit::rotspeed).field("movespeed", &orbit::movespeed);
    }
};

}  // namespace game
