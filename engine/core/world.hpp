#pragma once
// The world: every living object, the scene manager, time, the delayed-call
// scheduler and the frame loop. One frame runs in this fixed order:
//   1. advance real and game time      2. perform a scene load requested last frame
//   3. flush pending starts            4. fixed physics steps (callbacks, simulate, reports)
//   5. sample input                    6. navigation agents
//   7. frame steps                     8. delayed calls and routine resumptions
//   9. animation                       10. late frame steps (cameras)
//   11. deferred destroys              12. render
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/service.hpp"
#include "engine/core/trace.hpp"

namespace engine {

using json = nlohmann::json;

struct SceneEntry {
    int index = 0;
    std::string name;
    std::string file;  // relative to the assets folder
};

// Which scene file each build index loads (assets/build_settings.json).
struct BuildSettings {
    std::vector<SceneEntry> scenes;
    const SceneEntry* by_index(int index) const;
    const SceneEntry* by_name(std::string_view name) const;
};

struct TimeState {
    double time = 0;        // scaled game time T
    double real_time = 0;   // unscaled time since start R
    double fixed_time = 0;  // physics clock F
    float delta = 0;        // scaled frame delta
    float unscaled_delta = 0;
    float fixed_delta = 0.02f;
    float max_delta = 1.0f / 3.0f;
    float time_scale = 1;
    uint64_t frame = 0;
    bool in_fixed_step = false;
    // The delta a callback should use: the fixed step inside physics steps.
    float delta_time() const { return in_fixed_step ? fixed_delta : delta; }
};

class World {
public:
    explicit World(std::string assets_root);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- time, randomness, services ---
    const TimeState& time() const { return time_; }
    float time_scale() const { return pending_time_scale_; }
    // Takes effect from the next frame; negative values are ignored.
    void set_time_scale(float s);
    Random& random() { return random_; }
    Trace& trace() { return trace_; }
    Prefs& prefs() { return *prefs_; }
    void set_prefs(Prefs* p);
    // The debug log: goes to the trace and, when echoing, to standard error.
    void log(std::string_view text);
    void set_log_echo(bool on) { log_echo_ = on; }
    void add_service(std::unique_ptr<Service> s);
    template <class S>
    S* service() const {
        for (auto& s : services_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // --- objects ---
    // A new empty active object (awake at once, no components).
    GameObject* create_object(std::string name, GameObject* parent = nullptr);
    // Creates a template's objects, loads their fields, then runs awake and enable; start comes later.
    GameObject* instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    // Deferred to the end of the frame (or `delay` seconds of game time later).
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component);
    void dont_destroy_on_load(GameObject* object);

    template <class T>
    T* find_object_of_type() const;
    template <class T>
    std::vector<T*> find_objects_of_type() const;
    GameObject* find_with_tag(Name tag) const;
    std::vector<GameObject*> find_all_with_tag(Name tag) const;
    // An active object by name, or by path "root/child/..." from a root object.
    GameObject* find(std::string_view name_or_path) const;
    // Every living object in creation order (services iterate this).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Every living component in creation order.
    const std::vector<Component*>& components() const { return components_; }

    // --- scenes ---
    bool load_build_settings(const std::string& file, std::string& error);
    const BuildSettings& build_settings() const { return build_; }
    // Requests take effect at the start of the next frame; the last request of a frame wins.
    void load_scene(int build_index);
    void load_scene(std::string_view name);
    void load_scene_file(const std::string& path, int build_index = -1, std::string name = "");
    int active_scene_index() const { return scene_index_; }
    // The "settings" block of the loaded scene file (navigation bake parameters and the like).
    const json& scene_settings() const { return scene_settings_; }
    void set_scene_settings(json s) { scene_settings_ = std::move(s); }
    const std::string& active_scene_name() const { return scene_name_; }
    // Performs a pending scene load now (runners call this before the first frame).
    bool perform_pending_load();
    // Set when a scene or template failed to load; the runner stops with it.
    const std::string& error() const { return error_; }
    void set_error(std::string e);

    // --- assets ---
    const std::string& assets_root() const { return assets_root_; }
    // Throws LoadError on a missing or malformed template.
    Prefab prefab(const std::string& name);
    MaterialRef material(const std::string& name);
    void register_material(MaterialRef m);

    // --- the loop ---
    void frame(float unscaled_delta);
    // Runs frames of `delta` until `seconds` of unscaled time have passed.
    void run_for(float seconds, float delta = 1.0f / 60.0f);

    // Called by objects and components; not for game code.
    void register_component(Component* c);
    void request_start(Component* c);
    void object_activated(GameObject& o);
    uint64_t next_routine_id() { return ++routine_serial_; }
    // Keeps a stopped routine's frame until the end of the frame (it may be running now).
    void bury(Routine&& r) { if (r.valid()) graveyard_.push_back(std::move(r)); }
    Scheduler& scheduler() { return scheduler_; }
    void notify_layer_changed(GameObject& o);
    // Awake and enable a freshly built tree (used by the scene loader).
    void activate_new_tree(GameObject& root);
    GameObject* adopt(std::unique_ptr<GameObject> o);
    int current_scene_serial() const { return scene_serial_; }

private:
    void flush_starts();
    void run_step(void (Component::*step)());
    void run_fixed_steps();
    void run_delayed_pass();
    void flush_destroys();
    void unload_scene_objects();
    void finish_destroy(GameObject& o);
    void emit_object_event(const char* ev, const GameObject& o);

    std::string assets_root_;
    BuildSettings build_;
    TimeState time_;
    float pending_time_scale_ = 1;
    Random random_{1};
    Trace trace_;
    MemoryPrefs default_prefs_;
    Prefs* prefs_ = &default_prefs_;
    bool log_echo_ = false;
    std::vector<std::unique_ptr<Service>> services_;
    Scheduler scheduler_;
    uint64_t routine_serial_ = 0;
    std::vector<Routine> graveyard_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pending_starts_;
    std::vector<GameObject*> destroy_objects_;
    std::vector<Component*> destroy_components_;

    struct PendingLoad {
        std::string file;
        int index = -1;
        std::string name;
    };
    std::unique_ptr<PendingLoad> pending_load_;
    int scene_index_ = -1;
    std::string scene_name_;
    int scene_serial_ = 0;
    std::string error_;
    json scene_settings_ = json::object();

    struct AssetCache;
    std::unique_ptr<AssetCache> assets_;
};

template <class T>
T* World::find_object_of_type() const {
    for (auto& o : objects_)
        if (o->alive() && o->active_in_hierarchy())
            if (auto* t = o->get_component<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::find_objects_of_type() const {
    std::vector<T*> out;
    for (auto& o : objects_)
        if (o->alive() && o->active_in_hierarchy())
            for (auto* t : o->get_components<T>()) out.push_back(t);
    return out;
}

}  // namespace engine
