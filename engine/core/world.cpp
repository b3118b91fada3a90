/*
 * Runs a game world: it owns the objects and services and takes them through a fixed order of
 * steps in frame. Starts, scene loads and destroys are queued in pending_starts_, pending_load_
 * and the two destroy lists, which are worked off at set points of the frame. A scene load
 * destroys the old roots, lets a SceneLoader build the new objects, tells the services, and then
 * wakes the objects. Delayed calls wait in scheduler_ and run between update and animation.
 * Templates and materials are read on first use and cached.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "engine/core/free_memory.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/scene_loader.hpp"

namespace engine {

void detail_resume_routine(Component& c, uint64_t id, std::coroutine_handle<> h);

// Filled lazily by prefab() and material(). The flag marks that the material file was tried, which
// an empty map could not tell.
struct World::AssetCache {
    std::map<std::string, std::shared_ptr<const PrefabData>> prefabs;
    std::map<std::string, MaterialRef> materials;
    bool materials_loaded = false;
};

// Compares the index stored in the entry, not its position in the list; the first match wins.
const SceneEntry* BuildSettings::by_index(int index) const {
    for (auto& s : scenes)
        if (s.index == index) return &s;
    return nullptr;
}

const SceneEntry* BuildSettings::by_name(std::string_view name) const {
    for (auto& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}

World::World(std::string assets_root) : assets_root_(std::move(assets_root)), assets_(new AssetCache) {}

World::~World() {
    // Tear down without callbacks: the run is over.
    graveyard_.clear();
    for (auto& o : objects_)
        for (auto& c : o->components_) c->routines_.clear();
    // Services go before the objects, so their destructors still run while the objects exist.
    scheduler_.clear();
    services_.clear();
    objects_.clear();
}

void World::set_time_scale(float s) {
    // Negative scales are ignored, while 0 pauses game time. The value is applied when the next
    // frame begins, so one frame never mixes two scales.
    if (s < 0) return;
    pending_time_scale_ = s;
}

void World::set_prefs(Prefs* p) { prefs_ = p ? p : &default_prefs_; }

void World::log(std::string_view text) {
    // A string_view need not end in a zero byte, hence the explicit length.
    if (log_echo_) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
    if (trace_.enabled()) trace_.emit("log", {{"text", text}});
}

void World::add_service(std::unique_ptr<Service> s) { services_.push_back(std::move(s)); }

void World::set_error(std::string e) {
    // Keeps the first error, as later ones are often its consequences.
    if (error_.empty()) error_ = std::move(e);
}

// --- objects ---

GameObject* World::adopt(std::unique_ptr<GameObject> o) {
    // Marks the object with the scene load it was created under; perform_pending_load raises the
    // number.
    o->scene_serial_ = scene_serial_;
    objects_.push_back(std::move(o));
    return objects_.back().get();
}

GameObject* World::create_object(std::string name, GameObject* parent) {
    GameObject* o = adopt(std::make_unique<GameObject>(*this, std::move(name)));
    // Parented before activation, because the active state is worked out from the parent.
    if (parent) o->set_parent(parent, false);
    activate_new_tree(*o);
    return o;
}

void World::activate_new_tree(GameObject& root) {
    // A root has no parent to switch it off, so it counts as having an active one.
    bool parent_active = root.parent_ ? root.parent_->active_in_hierarchy_ : true;
    root.propagate_active(parent_active);
}

void World::register_component(Component* c) { components_.push_back(c); }

void World::request_start(Component* c) {
    // A component may be queued more than once; flush_starts skips it once it has started.
    if (!c->started_) pending_starts_.push_back(c);
}

void World::object_activated(GameObject& o) {
    (void)o;
}

void World::notify_layer_changed(GameObject& o) {
    for (auto& s : services_) s->layer_changed(o);
}

GameObject* World::instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab) {
        log("instantiate: empty template");
        return nullptr;
    }
    SceneLoader loader(*this);
    GameObject* root = nullptr;
    try {
        // The loader also activates the instance, so the spawn event comes after its awake and
        // enable callbacks. A load error is recorded and logged, and the caller gets null.
        root = loader.instantiate(*prefab.data(), parent);
    } catch (const LoadError& e) {
        set_error(e.what());
        log(e.what());
        return nullptr;
    }
    emit_object_event("spawn", *root);
    return root;
}

GameObject* World::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
    if (!prefab) {
        log("instantiate: empty template");
        return nullptr;
    }
    SceneLoader loader(*this);
    GameObject* root = nullptr;
    try {
        // The pose is passed to the loader because it activates the instance before returning; a
        // pose set afterwards would come after awake.
        root = loader.instantiate(*prefab.data(), parent, &position, &rotation);
    } catch (const LoadError& e) {
        set_error(e.what());
        log(e.what());
        return nullptr;
    }
    emit_object_event("spawn", *root);
    return root;
}

void World::emit_object_event(const char* ev, const GameObject& o) {
    static const Name player("Player"), bot("Bot"), ball("jumpball");
    if (!trace_.enabled()) return;
    // Other objects are left out of the trace. Positions are rounded to three decimals, so 1.23456
    // is written as 1.235.
    if (o.tag() != player && o.tag() != bot && o.tag() != ball) return;
    Vec3 p = o.transform().position();
    trace_.emit(ev, {{"object", o.name()}, {"tag", o.tag().str()},
                     {"pos", {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000,
                              std::round(p.z * 1000) / 1000}}});
}

void World::destroy(GameObject* object, float delay) {
    if (!object || !object->alive()) return;
    if (delay > 0) {
        // Counted in scaled game time, so the wait stands still while the time scale is 0. Zero or
        // negative delays take the path below.
        scheduler_.destroy_at(*object, time_.time + delay);
        return;
    }
    // Emitted before marking, while the object is still alive. The memory stays valid until
    // flush_destroys.
    emit_object_event("destroy", *object);
    object->mark_destroyed_tree();
    destroy_objects_.push_back(object);
}

void World::destroy(Component* component) {
    if (!component || !component->alive()) return;
    component->destroy_requested_ = true;
    component->mark_destroyed();
    destroy_components_.push_back(component);
}

void World::dont_destroy_on_load(GameObject* object) {
    if (!object) return;
    // The flag goes on the root because unload_scene_objects tests only roots; the whole tree
    // stays with it.
    object->root()->persistent_ = true;
}

GameObject* World::find_with_tag(Name tag) const {
    // Objects are kept in creation order, so the oldest active match is returned.
    for (auto& o : objects_)
        if (o->alive() && o->active_in_hierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::find_all_with_tag(Name tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->alive() && o->active_in_hierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

GameObject* World::find(std::string_view name_or_path) const {
    size_t slash = name_or_path.find('/');
    // A plain name matches an object at any depth, a path only starts at a root. For
    // "Camera/pivot" the root must be named "Camera" and "pivot" is looked up below it.
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->alive() && o->active_in_hierarchy() && o->name() == name_or_path) return o.get();
        return nullptr;
    }
    std::string_view root_name = name_or_path.substr(0, slash);
    for (auto& o : objects_)
        if (o->alive() && !o->parent() && o->name() == root_name) {
            GameObject* c = o->find_child(name_or_path.substr(slash + 1));
            // Several roots may share a name, so the search goes on if this one has no active
            // match.
            if (c && c->active_in_hierarchy()) return c;
        }
    return nullptr;
}

// --- destroy ---

void World::finish_destroy(GameObject& o) {
    // Children finish before their parent, so a parent's components are still intact when
    // on_destroy runs below them.
    for (auto* ch : o.children_) finish_destroy(*ch);
    for (auto& c : o.components_) {
        // Components that never awoke get neither callback, and on_disable is left out for those
        // already disabled or inactive.
        if (c->awoken_ && o.active_in_hierarchy_ && c->enabled_) c->on_disable();
        if (c->awoken_) c->on_destroy();
        c->end_routines();
    }
}

void World::flush_destroys() {
    // Spares the scan over all objects in frames that destroy nothing.
    if (destroy_objects_.empty() && destroy_components_.empty()) return;
    std::vector<GameObject*> objs;
    objs.swap(destroy_objects_);
    std::vector<Component*> comps;
    comps.swap(destroy_components_);
    for (Component* c : comps) {
        // Otherwise its callbacks would run here and again in finish_destroy.
        if (c->owner_->destroy_requested_) continue;  // goes with its object
        if (c->awoken_ && c->owner_->active_in_hierarchy_ && c->enabled_) c->on_disable();
        if (c->awoken_) c->on_destroy();
        c->end_routines();
    }
    for (GameObject* o : objs) {
        // Only the topmost destroyed object of a tree runs the tree's callbacks.
        bool ancestor_destroyed = false;
        // If a child and then its parent are destroyed in one frame, both are queued. The child is
        // skipped here and handled through the parent, so its callbacks run once.
        for (GameObject* p = o->parent_; p; p = p->parent_)
            if (p->destroy_requested_) ancestor_destroyed = true;
        if (!ancestor_destroyed) finish_destroy(*o);
    }
    graveyard_.clear();
    // Free memory: components first, then objects, detaching from living parents.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return c->destroy_requested_; }),
                      components_.end());
    for (auto& o : objects_) {
        // A destroyed object takes its own lists with it; only survivors need cleaning.
        if (o->destroy_requested_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroy_requested_; }), cs.end());
        auto& ch = o->children_;
        ch.erase(std::remove_if(ch.begin(), ch.end(), [](GameObject* c) { return c->destroy_requested_; }), ch.end());
    }
    // This comes last because the component and child lists above hold plain pointers whose flags
    // must still be readable.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroy_requested_; }),
                   objects_.end());
}

// --- scenes ---

bool World::load_build_settings(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read the build settings";
        return false;
    }
    try {
        // Parsed before the old list is cleared, so a syntax error keeps the previous scenes. A
        // missing key or wrong type in an entry also throws and ends up in the handler below.
        json j = json::parse(in);
        build_.scenes.clear();
        const json& list = j.at("scenes");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& s = list[i];
            build_.scenes.push_back({s.at("index").get<int>(), s.at("name").get<std::string>(),
                                     s.at("file").get<std::string>()});
        }
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

void World::load_scene(int build_index) {
    const SceneEntry* s = build_.by_index(build_index);
    if (!s) {
        log("scene with build index " + std::to_string(build_index) + " is not in the build settings");
        return;
    }
    // Only records the request; the next frame carries it out. A newer request replaces an older
    // one, while an unknown index leaves it in place.
    pending_load_ = std::make_unique<PendingLoad>(PendingLoad{s->file, s->index, s->name});
}

void World::load_scene(std::string_view name) {
    const SceneEntry* s = build_.by_name(name);
    if (!s) {
        log("scene '" + std::string(name) + "' is not in the build settings");
        return;
    }
    pending_load_ = std::make_unique<PendingLoad>(PendingLoad{s->file, s->index, s->name});
}

void World::load_scene_file(const std::string& path, int build_index, std::string name) {
    // Skips the build settings. With an empty name, the scene takes the display name from its
    // file.
    pending_load_ = std::make_unique<PendingLoad>(PendingLoad{path, build_index, std::move(name)});
}

void World::unload_scene_objects() {
    for (auto& o : objects_)
        if (!o->parent() && !o->persistent_ && o->alive()) {
            o->mark_destroyed_tree();
            destroy_objects_.push_back(o.get());
        }
    // Flushed at once so the old scene is freed before the new one is built.
    flush_destroys();
}

bool World::perform_pending_load() {
    if (!pending_load_) return true;
    // Taken out first, so a load requested by a callback during this one is kept for the next
    // frame.
    auto load = std::move(pending_load_);
    unload_scene_objects();
    release_free_memory();
    // Raised before building, so the new objects carry the new number while persistent ones keep
    // theirs.
    ++scene_serial_;
    scene_index_ = load->index;
    scene_name_ = load->name;
    SceneLoader loader(*this);
    std::string display_name;
    try {
        display_name = loader.load_scene_file(load->file);
    } catch (const LoadError& e) {
        set_error(e.what());
        log(e.what());
        // By now the old scene is gone, and the index and name already refer to the new one.
        return false;
    }
    // The name from the request takes precedence over the one in the file.
    if (scene_name_.empty()) scene_name_ = display_name;
    if (trace_.enabled()) trace_.emit("scene", {{"index", scene_index_}, {"name", scene_name_}});
    // Services see the complete scene before any awake callback can run in it.
    for (auto& s : services_) s->scene_loaded(*this);
    loader.activate();
    return true;
}

// --- assets ---

Prefab World::prefab(const std::string& name) {
    auto it = assets_->prefabs.find(name);
    if (it != assets_->prefabs.end()) return Prefab(it->second);
    // If the read throws, nothing is cached and a later call tries again.
    auto data = SceneLoader::read_prefab(assets_root_, name);
    assets_->prefabs[name] = data;
    return Prefab(data);
}

MaterialRef World::material(const std::string& name) {
    if (!assets_->materials_loaded) {
        // Set before the read, so a failed attempt is not repeated. Of duplicate names in the
        // file, emplace keeps the first.
        assets_->materials_loaded = true;
        for (auto& m : SceneLoader::read_materials(assets_root_)) assets_->materials.emplace(m->name, m);
    }
    auto it = assets_->materials.find(name);
    return it == assets_->materials.end() ? nullptr : it->second;
}

void World::register_material(MaterialRef m) {
    material("");  // make sure the file's materials are in first
    // Replaces a material of the same name.
    assets_->materials[m->name] = std::move(m);
}

// --- the loop ---

void World::flush_starts() {
    // Indexed, and the size is read anew each round, because start() may add components. Those are
    // appended and started in this same call.
    for (size_t i = 0; i < pending_starts_.size(); ++i) {
        Component* c = pending_starts_[i].get();
        if (!c || c->started_) continue;
        if (!c->enabled_ || !c->owner_->active_in_hierarchy_) continue;  // starts when enabled again
        // Set before the call, so a nested request or flush does not start it twice.
        c->started_ = true;
        c->start();
    }
    // Disabled or inactive components stay queued for a later flush.
    pending_starts_.erase(std::remove_if(pending_starts_.begin(), pending_starts_.end(),
                                         [](const Ref<Component>& r) { return !r || r->started_; }),
                          pending_starts_.end());
}

void World::run_step(void (Component::*step)()) {
    // A step outside these three gives 0, which turns the filter below off.
    const unsigned char bit = step == &Component::fixed_update ? kStepFixedUpdate
                              : step == &Component::update     ? kStepUpdate
                              : step == &Component::late_update ? kStepLateUpdate
                                                                : 0;
    // Components created during the pass wait for their start; the count is fixed up front.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        // Read by index because a callback may grow components_ and move its storage.
        Component* c = components_[i];
        // Most components override none of the per-frame callbacks: skip their empty calls.
        if (bit && c->type_ && !(c->type_->steps & bit)) continue;
        // Checked right before each call, as an earlier component in this pass may have disabled
        // or destroyed this one.
        if (c->started_ && c->enabled_ && c->alive() && c->owner_->active_in_hierarchy_) (c->*step)();
    }
}

void World::run_fixed_steps() {
    const double h = time_.fixed_delta;
    // Caps the catch-up work per frame: a max_delta of 0.25 with steps of 0.1 allows ceil(2.5) =
    // 3.
    int max_steps = int(std::ceil(time_.max_delta / h));
    int steps = 0;
    // Leftover time carries over: with steps of 0.02, a time of 0.05 runs two and leaves 0.01. The
    // small tolerance keeps rounding errors from delaying a step that is exactly due.
    while (time_.fixed_time + h <= time_.time + 1e-9) {
        if (steps == max_steps) {
            time_.fixed_time = time_.time;  // too far behind: drop the rest
            break;
        }
        ++steps;
        time_.fixed_time += h;
        time_.in_fixed_step = true;
        run_step(&Component::fixed_update);
        // Components created in fixed_update get their start before the services simulate this
        // step.
        flush_starts();
        for (auto& s : services_) s->physics_step(*this, float(h));
        time_.in_fixed_step = false;
    }
}

void World::run_delayed_pass() {
    // The lambdas capture nothing, so one static set serves every world; the destroy hook finds
    // the right one through the object.
    static const Scheduler::Hooks hooks{
        [](Component& c, Name m) { c.call_method(m); },
        [](Component& c, uint64_t id, std::coroutine_handle<> h) { detail_resume_routine(c, id, h); },
        [](GameObject& o) { o.world().destroy(&o); },
    };
    scheduler_.run_due({time_.time, time_.real_time, time_.frame}, hooks);
}

void World::frame(float unscaled_delta) {
    // 1. time
    ++time_.frame;
    time_.time_scale = pending_time_scale_;
    time_.unscaled_delta = unscaled_delta;
    // Only game time is capped and scaled. With a frame of 0.5 s, a max_delta of 0.1 and scale
    // 0.5, delta is 0.05, while real_time advances by the full 0.5.
    time_.delta = time_.time_scale * std::min(unscaled_delta, time_.max_delta);
    time_.real_time += unscaled_delta;
    time_.time += time_.delta;
    // Set before any work, so events from this frame carry its time and number.
    trace_.set_clock(time_.time, time_.frame);
    // 2. scene load requested during the previous frame
    perform_pending_load();
    // 3. starts
    flush_starts();
    // 4. fixed physics steps (none while the time scale is 0)
    run_fixed_steps();
    // 5. input
    for (auto& s : services_) s->input(*this);
    // 6. navigation
    for (auto& s : services_) s->navigation(*this, time_.delta);
    // 7. frame steps
    flush_starts();
    // The flush above lets components made in the fixed, input and navigation steps update in this
    // frame.
    run_step(&Component::update);
    // 8. delayed calls and routines
    run_delayed_pass();
    // 9. animation
    for (auto& s : services_) s->animation(*this, time_.delta);
    // 10. late steps
    flush_starts();
    // Components created by update or delayed calls have been started just before, so they already
    // take part.
    run_step(&Component::late_update);
    // 11. deferred destroys
    flush_destroys();
    graveyard_.clear();
    // 12. render
    for (auto& s : services_) s->render(*this);
}

void World::run_for(float seconds, float delta) {
    // Rounded, not truncated, since a quotient such as 59.9999 should still give 60 frames.
    int frames = int(std::lround(seconds / delta));
    for (int i = 0; i < frames; ++i) frame(delta);
}

}  // namespace engine
