#pragma once
// A direct mover: the body walks where the stick points, seen from the main
// camera, and stops dead when the stick is let go.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/components.hpp"

namespace game {

class movescript : public engine::Component {
public:
    float _turnSpeed = 10;
    float _walkSpeed = 5;
    engine::Ref<engine::Rigidbody> _rb;

    void fixed_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("_turnSpeed", &movescript::_turnSpeed).field("_walkSpeed", &movescript::_walkSpeed)
            .field("_rb", &movescript::_rb);
    }
};

}  // namespace game
