#pragma once
// A subsystem plugged into the world's frame (physics, navigation, input,
// animation, rendering). The world calls each hook at its place in the frame.
#include <string_view>

namespace engine {

class World;
class GameObject;

class Service {
public:
    virtual ~Service() = default;
    virtual std::string_view service_name() const = 0;
    // One fixed step: simulate `h` seconds and dispatch this step's contact reports.
    virtual void physics_step(World&, float /*h*/) {}
    // Sample input once per frame, after the physics steps.
    virtual void input(World&) {}
    // Move navigation agents with the scaled frame delta.
    virtual void navigation(World&, float /*dt*/) {}
    // Advance animators, clips and tweens with the scaled frame delta.
    virtual void animation(World&, float /*dt*/) {}
    // Draw the frame (the null renderer does nothing).
    virtual void render(World&) {}
    // A scene file was read: its objects exist but are not awake or active yet.
    virtual void scene_loaded(World&) {}
    // An object's layer changed.
    virtual void layer_changed(GameObject&) {}
};

}  // namespace engine
