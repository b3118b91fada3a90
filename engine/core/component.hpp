#pragma once
// The base of every behaviour: engine callbacks, delayed calls by method name
// and routines, all owned by the component.
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/names.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;
class Collider;    // defined by the physics layer
struct Collision;  // defined by the physics layer

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Enabling runs on_enable (and start before the next step if it never ran); disabling runs on_disable.
    void set_enabled(bool on);
    bool is_active_and_enabled() const;

    // Engine callbacks, in the order the world runs them.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    // Contact reports arrive also while the component is disabled.
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_stay(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}

    // Delayed call of a method registered in the type's method list; never synchronous.
    void invoke(Name method, float delay);
    // Removes every pending call of `method` on this component.
    void cancel_invoke(Name method);
    // Removes every pending delayed call on this component.
    void cancel_invoke();
    bool is_invoking(Name method) const;
    // Calls a registered method now; logs and returns false when it does not exist.
    bool call_method(Name method);

    // Starts a routine owned by this component; it runs at once up to its first wait.
    void start_routine(Routine routine) { start_routine(Name(), std::move(routine)); }
    void start_routine(Name name, Routine routine);
    // Stops the first running routine started under `name`.
    void stop_routine(Name name);
    void stop_all_routines();
    bool routine_running(Name name) const;

    template <class T>
    T* get_component() const;

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    friend void detail_resume_routine(Component&, uint64_t, std::coroutine_handle<>);

    struct RoutineSlot {
        uint64_t id;
        Name name;
        Routine routine;
    };
    void prune_finished_routines();
    void end_routines();  // deactivation or destroy
    bool owns_routine(uint64_t id) const;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroy_requested_ = false;
    std::vector<RoutineSlot> routines_;
};

}  // namespace engine
