#pragma once
// Clean-up volume: removes launched balls that reach it and, in the cup scene,
// the tumbling figures that fall into it, so endless spawns never pile up.
#include "engine/core/component.hpp"

namespace game {

class destroyer : public engine::Component {
public:
    int cupscene = 0;  // 1 in the cup scene: figures tagged "Bot" go too

    void on_trigger_enter(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("cupscene", &destroyer::cupscene);
    }
};

}  // namespace game
