#include "game/frontend/hoverbutton.hpp"

#include "engine/anim/components.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

void hoverbutton::start() { resetvector = transform().local_scale(); }

void hoverbutton::scale_by(float k) {
    // Only x and y: the depth of a flat button stays as it was.
    transform().set_local_scale({resetvector.x * k, resetvector.y * k, resetvector.z});
}

void hoverbutton::on_pointer_enter() { scale_by(kHover); }

void hoverbutton::on_pointer_exit() { transform().set_local_scale(resetvector); }

void hoverbutton::on_pointer_down() {
    scale_by(kPressed);
    if (clickonsound) clickonsound->play();
}

void hoverbutton::on_pointer_up() {
    scale_by(kHover);
    if (clickoffsound) clickoffsound->play();
}

ENGINE_COMPONENT(hoverbutton)

}  // namespace game
