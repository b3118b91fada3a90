#pragma once
// Sets a row of tween movers off one after another, so the row moves in a ripple.
// The movers start disabled in the scene; a mover starts its motion when first enabled.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/reflect.hpp"
#include "game/levels/GlideController.hpp"

namespace game {

class doorcontroller : public engine::Component {
public:
    static constexpr float ripple_gap = 0.3f;  // seconds between two movers
    std::vector<engine::Ref<GlideController>> glides;

    void on_enable() override;

    template <class R>
    static void reflect(R& r) {
        r.field("glides", &doorcontroller::glides);
    }

private:
    engine::Routine tweencontrol();
    bool started_ = false;
};

}  // namespace game
