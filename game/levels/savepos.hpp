#pragma once
// A checkpoint trigger: a runner crossing it gets one of its points, drawn at
// random for each runner, as the place the next fall returns it to.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/components.hpp"

namespace game {

class SavePos : public engine::Component {
public:
    int levelint = 0;  // 0 ignores everyone; 9 and 10 ignore bots
    std::vector<engine::Ref<engine::GameObject>> checkposints;  // respawn points

    void on_trigger_enter(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("levelint", &SavePos::levelint).field("checkposints", &SavePos::checkposints);
    }
};

}  // namespace game
