#pragma once
// Each component type lists its loadable fields and its callable methods once:
//
//   template <class R> static void reflect(R& r) {
//       r.field("levelint", &mainmanager::levelint)
//        .method("inthebegining", &mainmanager::inthebegining);
//   }
//   ENGINE_COMPONENT(mainmanager)
//
// The same list serves the scene loader, delayed calls by name and clip events.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine {

using json = nlohmann::json;

// Bad data: the loader adds the file and JSON path.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field loader may ask of the file being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Object by path from the scene roots (or from the template root inside a template); throws LoadError.
    virtual GameObject* resolve_object(const std::string& path) = 0;
    virtual Prefab resolve_prefab(const std::string& name) = 0;
    virtual MaterialRef resolve_material(const std::string& name) = 0;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const json&, LoadContext&)> load;
};

struct MethodInfo {
    Name name;
    std::function<void(Component&)> call;
};

// The per-frame callbacks a component type overrides; the world skips the others' empty calls.
enum StepBits : unsigned char {
    kStepFixedUpdate = 1,
    kStepUpdate = 2,
    kStepLateUpdate = 4,
    kAllSteps = kStepFixedUpdate | kStepUpdate | kStepLateUpdate,
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    unsigned char steps = kAllSteps;  // StepBits of the callbacks the type overrides
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* find_field(std::string_view n) const;
    const MethodInfo* find_method(Name n) const;
};

// Every registered component type, by name.
class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(std::unique_ptr<TypeInfo> t);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// Reads a JSON value into a field of type V.
template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void load(const json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) throw LoadError("expected true or false");
        v = j.get<bool>();
    }
};
template <>
struct FieldCodec<int> {
    static void load(const json& j, int& v, LoadContext&) {
        if (!j.is_number_integer()) throw LoadError("expected a whole number");
        auto x = j.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) throw LoadError("number out of 32-bit range");
        v = int(x);
    }
};
template <>
struct FieldCodec<float> {
    static void load(const json& j, float& v, LoadContext&) {
        if (!j.is_number()) throw LoadError("expected a number");
        v = j.get<float>();
    }
};
template <>
struct FieldCodec<std::string> {
    static void load(const json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) throw LoadError("expected a text");
        v = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Name> {
    static void load(const json& j, Name& v, LoadContext&) {
        if (!j.is_string()) throw LoadError("expected a text");
        v = Name(j.get<std::string>());
    }
};
template <>
struct FieldCodec<Vec2> {
    static void load(const json& j, Vec2& v, LoadContext&);
};
template <>
struct FieldCodec<Vec3> {
    static void load(const json& j, Vec3& v, LoadContext&);
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static void load(const json& j, Quat& v, LoadContext&);
};
// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static void load(const json& j, Color& v, LoadContext&);
};
template <>
struct FieldCodec<Prefab> {
    static void load(const json& j, Prefab& v, LoadContext& c) {
        if (j.is_null()) { v = Prefab(); return; }
        if (!j.is_string()) throw LoadError("expected a template name");
        v = c.resolve_prefab(j.get<std::string>());
    }
};
template <>
struct FieldCodec<MaterialRef> {
    static void load(const json& j, MaterialRef& v, LoadContext& c) {
        if (j.is_null()) { v = nullptr; return; }
        if (!j.is_string()) throw LoadError("expected a material name");
        v = c.resolve_material(j.get<std::string>());
    }
};
template <>
struct FieldCodec<Ref<GameObject>> {
    static void load(const json& j, Ref<GameObject>& v, LoadContext& c) {
        if (j.is_null()) { v = nullptr; return; }
        if (!j.is_string()) throw LoadError("expected an object path");
        v = c.resolve_object(j.get<std::string>());
    }
};
// A reference to a component: the path names its object; the field's type picks the component.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void load(const json& j, Ref<T>& v, LoadContext& c) {
        if (j.is_null()) { v = nullptr; return; }
        if (!j.is_string()) throw LoadError("expected an object path");
        GameObject* o = c.resolve_object(j.get<std::string>());
        T* t = o->get_component<T>();
        if (!t) throw LoadError("object '" + j.get<std::string>() + "' has no component of the field's type");
        v = t;
    }
};
template <class V>
struct FieldCodec<std::vector<V>> {
    static void load(const json& j, std::vector<V>& v, LoadContext& c) {
        if (!j.is_array()) throw LoadError("expected a list");
        v.clear();
        v.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            V item{};
            try {
                FieldCodec<V>::load(j[i], item, c);
            } catch (const LoadError& e) {
                throw LoadError("[" + std::to_string(i) + "]: " + e.what());
            }
            v.push_back(std::move(item));
        }
    }
};

// Builds a TypeInfo from a component's reflect() list.
template <class T>
class Reflect {
public:
    explicit Reflect(TypeInfo& info) : info_(info) {}

    template <class C, class V>
        requires std::is_base_of_v<C, T>
    Reflect& field(const char* name, V C::*member) {
        info_.fields.push_back({name, [member](Component& comp, const json& j, LoadContext& ctx) {
                                    FieldCodec<V>::load(j, static_cast<T&>(comp).*member, ctx);
                                }});
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    Reflect& method(const char* name, void (C::*fn)()) {
        info_.methods.push_back({Name(name), [fn](Component& comp) { (static_cast<T&>(comp).*fn)(); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
struct TypeOf {
    static const TypeInfo* info;
};
template <class T>
const TypeInfo* TypeOf<T>::info = nullptr;

// &T::update names Component's own only when neither T nor a base between overrides it;
// a callback this code cannot see (not public) counts as overridden.
template <class T>
constexpr unsigned char step_bits() {
    using Step = void (Component::*)();
    unsigned char bits = 0;
    if constexpr (requires { &T::fixed_update; }) {
        if (!std::is_same_v<decltype(&T::fixed_update), Step>) bits |= kStepFixedUpdate;
    } else {
        bits |= kStepFixedUpdate;
    }
    if constexpr (requires { &T::update; }) {
        if (!std::is_same_v<decltype(&T::update), Step>) bits |= kStepUpdate;
    } else {
        bits |= kStepUpdate;
    }
    if constexpr (requires { &T::late_update; }) {
        if (!std::is_same_v<decltype(&T::late_update), Step>) bits |= kStepLateUpdate;
    } else {
        bits |= kStepLateUpdate;
    }
    return bits;
}

template <class T>
bool register_component(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->steps = step_bits<T>();
    if constexpr (requires(Reflect<T>& r) { T::reflect(r); }) {
        Reflect<T> r(*info);
        T::reflect(r);
    }
    TypeOf<T>::info = info.get();
    TypeRegistry::instance().add(std::move(info));
    return true;
}

template <class T>
const TypeInfo& type_of() {
    if (!TypeOf<T>::info) throw std::logic_error("component type used before registration");
    return *TypeOf<T>::info;
}

template <class T>
T* GameObject::add_component() {
    return static_cast<T*>(add_component(type_of<T>()));
}

}  // namespace engine

// Registers a component type under its own name (done once, in its .cpp file).
#define ENGINE_COMPONENT(T) \
    static const bool engine_registered_##T [[maybe_unused]] = ::engine::register_component<T>(#T);
