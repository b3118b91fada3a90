#pragma once
// A side probe of the hex-floor bot (left and right): asked by a trapped bot
// which way the holes lie before it turns round.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class deaddetector : public engine::Component {
public:
    engine::Ref<engine::GameObject> cubetransform;  // ray origin; the probe itself when empty
    float distToGround = 2;

    // Whether the probe's ray (along its own forward axis) meets a hole marker on layer 11.
    bool detector() const;

    template <class R>
    static void reflect(R& r) {
        r.field("cubetransform", &deaddetector::cubetransform).field("distToGround", &deaddetector::distToGround);
    }
};

}  // namespace game
