#pragma once
// A scene object: name, tag, layer, active flag, transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/names.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class World;
struct TypeInfo;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    Name tag() const { return tag_; }
    void set_tag(Name tag) { tag_ = tag; }
    bool compare_tag(Name tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layer changes reach physics through the layer observer of the world.
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Activation is synchronous: callbacks run and searches see the object at once.
    void set_active(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    GameObject* root();
    // Re-parents keeping the world pose (or the local pose when `keep_world` is false).
    void set_parent(GameObject* parent, bool keep_world = true);
    // Living children in order.
    std::vector<GameObject*> children() const;
    size_t child_count() const;
    GameObject* child(size_t index) const;
    // "a/b/c": one immediate child per segment; inactive children count.
    GameObject* find_child(std::string_view path) const;

    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const;
    template <class T>
    T* add_component();
    Component* add_component(const TypeInfo& type);
    // Living components in order.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Persistent objects survive scene loads with their whole hierarchy.
    bool persistent() const;
    int scene_serial() const { return scene_serial_; }

private:
    friend class World;
    friend class Component;
    friend class SceneLoader;
    void propagate_active(bool parent_active);
    void mark_destroyed_tree();

    World& world_;
    std::string name_;
    Name tag_{"Untagged"};
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;  // becomes true when the world activates it
    bool activated_once_ = false;
    bool persistent_ = false;
    bool destroy_requested_ = false;
    int scene_serial_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::get_component() const {
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (include_inactive || active_in_hierarchy_)
        if (auto* t = get_component<T>()) return t;
    for (auto* ch : children_)
        if (ch->alive())
            if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->get_component<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::get_component() const {
    return owner_->get_component<T>();
}

}  // namespace engine
