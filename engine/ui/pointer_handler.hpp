#pragma once
// The interface of components that want pointer events on their object's UI rectangle.

namespace engine {

// Mix into a component (class X : public Component, public PointerHandler); the UI service calls it
// when the pointer enters, leaves, presses or releases over the object's UiRect.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void on_pointer_enter() {}
    virtual void on_pointer_exit() {}
    virtual void on_pointer_down() {}
    virtual void on_pointer_up() {}
};

}  // namespace engine
