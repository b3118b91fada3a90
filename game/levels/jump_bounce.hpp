#pragma once
// Side bumper: pushes a runner that touches it toward the centre line, harder the
// farther from the centre the bumper stands (its own local x).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"
#include "engine/physics/components.hpp"

namespace game {

class jump_bounce : public engine::Component {
public:
    float force = 10;
    float stunTime = 0.5f;   // how long the push holds the runner
    engine::Vec3 hitDir;

    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        r.field("force", &jump_bounce::force).field("stunTime", &jump_bounce::stunTime);
    }
};

}  // namespace game
