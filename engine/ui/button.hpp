#pragma once
// A pressable UI element: a press and release over it calls its onClick targets.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/names.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {

// One onClick entry: call `method` on the `component` type found on the `target` object.
// The type is resolved when the scene loads (an unknown type name is a load error).
struct ClickTarget {
    Ref<GameObject> target;            // null: the button's own object
    const TypeInfo* component = nullptr;  // null: the first component that has the method
    Name method;
};

// Fields: interactable (true), onClick: [{"target": "object path", "component": "TypeName", "method": "name"}],
// pressedScale (0.92: visual squash while held).
class Button : public Component, public PointerHandler {
public:
    bool is_interactable = true;
    std::vector<ClickTarget> on_click;
    float pressed_scale = 0.92f;

    bool interactable() const { return is_interactable; }
    void set_interactable(bool on) { is_interactable = on; }
    // What a release over the button does (autopilot and input scripts use it): calls every onClick target.
    void click();
    // True while a pointer is held down on it (drawn squashed).
    bool pressed() const { return pressed_; }
    // How many times click() ran (tests and the autopilot read it).
    int click_count() const { return clicks_; }

    void on_pointer_down() override { pressed_ = true; }
    void on_pointer_up() override { pressed_ = false; }
    void on_pointer_exit() override { pressed_ = false; }
    void on_disable() override { pressed_ = false; }

    template <class R>
    static void reflect(R& r) {
        r.field("interactable", &Button::is_interactable)
            .field("onClick", &Button::on_click)
            .field("pressedScale", &Button::pressed_scale)
            .method("click", &Button::click);
    }

private:
    bool pressed_ = false;
    int clicks_ = 0;
};

}  // namespace engine
