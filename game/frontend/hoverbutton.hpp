#pragma once
// Press feedback of a menu button: it grows a little under the pointer, shrinks while
// held and clicks on press and release.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class hoverbutton : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::AudioSource> clickonsound, clickoffsound;
    engine::Vec3 resetvector{1, 1, 1};  // the button's scale at start

    static constexpr float kHover = 1.05f;
    static constexpr float kPressed = 0.95f;

    void start() override;
    void on_pointer_enter() override;
    void on_pointer_exit() override;
    void on_pointer_down() override;
    void on_pointer_up() override;

    template <class R>
    static void reflect(R& r) {
        r.field("clickonsound", &hoverbutton::clickonsound).field("clickoffsound", &hoverbutton::clickoffsound);
    }

private:
    void scale_by(float k);
};

}  // namespace game
