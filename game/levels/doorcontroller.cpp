#include "game/levels/doorcontroller.hpp"

namespace game {

void doorcontroller::on_enable() {
    if (started_) return;
    started_ = true;
    start_routine("tweencontrol", tweencontrol());
}

// The first mover starts at once, each next one `ripple_gap` later.
engine::Routine doorcontroller::tweencontrol() {
    for (auto& glide : glides) {
        if (glide) glide->set_enabled(true);
        co_await engine::wait(ripple_gap);
    }
}

ENGINE_COMPONENT(doorcontroller)

}  // namespace game
