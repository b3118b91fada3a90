/*
 * Keeps the scene tree and decides when component callbacks run. An object is built inactive, and
 * its components sleep until propagate_active first finds both it and its parent chain switched
 * on. From then on set_active, set_parent and add_component run awake, on_enable and on_disable
 * synchronously. Destroying a tree only releases handles here, so dead entries can stay in the
 * child and component lists and readers filter them with alive().
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_layer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (alive() && activated_once_) world_.notify_layer_changed(*this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Only the root's flag counts; persistent_ on a child has no effect while it has a parent.
bool GameObject::persistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_) return;
    // The world pose is read while the old parent is still linked.
    Vec3 p = transform_.position();
    Quat r = transform_.rotation();
    Vec3 s = transform_.lossy_scale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        transform_.set_position(p);
        transform_.set_rotation(r);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. A parent axis of
        // zero cannot be divided by, so that axis takes the world value.
        Vec3 ps = parent_ ? parent_->transform_.lossy_scale() : Vec3::one();
        transform_.set_local_scale({ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                                    ps.z != 0 ? s.z / ps.z : s.z});
    }
    // If neither this object nor the new parent was ever activated, the tree is still being built
    // and callbacks wait.
    if (activated_once_ || (parent_ && parent_->activated_once_))
        propagate_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    for (auto* c : children_)
        if (c->alive()) out.push_back(c);
    return out;
}

size_t GameObject::child_count() const {
    return size_t(std::count_if(children_.begin(), children_.end(), [](GameObject* c) { return c->alive(); }));
}

GameObject* GameObject::child(size_t index) const {
    // The index counts down only on living children: if the first is dead, child(0) returns the
    // second.
    for (auto* c : children_)
        if (c->alive() && index-- == 0) return c;
    return nullptr;
}

// The first living match per segment is final, with no backtracking to a sibling of the same name.
// An empty path returns this object, and "a/" finds the same child as "a".
GameObject* GameObject::find_child(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->alive() && c->name_ == seg) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

Component* GameObject::add_component(const TypeInfo& type) {
    auto c = type.create();
    c->owner_ = this;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_.register_component(raw);
    if (active_in_hierarchy_) {
        // Set before awake() so that a nested activation cannot wake the component twice. On an
        // inactive object this waits for propagate_active.
        raw->awoken_ = true;
        raw->awake();
        // awake() may have destroyed or disabled the component.
        if (raw->alive() && raw->enabled_) {
            raw->on_enable();
            world_.request_start(raw);
        }
    }
    return raw;
}

void GameObject::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    if (!alive()) return;
    bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
    if (parent_ && !parent_->activated_once_ && !activated_once_) return;  // still being built
    propagate_active(parent_active);
}

void GameObject::propagate_active(bool parent_active) {
    bool now = parent_active && active_self_;
    // An unchanged state means the children need no update either.
    if (now == active_in_hierarchy_ && activated_once_) {
        return;
    }
    bool was = active_in_hierarchy_;
    active_in_hierarchy_ = now;
    if (now && !was) {
        activated_once_ = true;
        world_.object_activated(*this);
        // Indexed because a callback may add components and reallocate the vector, which would
        // invalidate iterators.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->alive()) continue;
            if (!c->awoken_) { c->awoken_ = true; c->awake(); }
            if (c->alive() && c->enabled_ && active_in_hierarchy_) {
                c->on_enable();
                world_.request_start(c);
            }
        }
    } else if (!now && was) {
        for (auto& c : components_) {
            if (!c->alive()) continue;
            if (c->enabled_) c->on_disable();
            c->end_routines();
        }
    }
    // Passes the member, not `now`, since a callback may have switched this object off meanwhile.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->alive()) children_[i]->propagate_active(active_in_hierarchy_);
}

// Ends every handle in the subtree without running callbacks or freeing memory; a repeated call
// stops at the flag.
void GameObject::mark_destroyed_tree() {
    if (destroy_requested_) return;
    destroy_requested_ = true;
    for (auto& c : components_) {
        c->destroy_requested_ = true;
        c->mark_destroyed();
    }
    for (auto* ch : children_) ch->mark_destroyed_tree();
    mark_destroyed();
}

}  // namespace engine
