/*
 * Keeps the component types that scene files refer to by name, and reads vectors, rotations and
 * colours from JSON. Lookups walk their lists in order and return null when nothing matches. The
 * readers throw LoadError on a wrong shape and leave it to the loader to add the place.
 */
#include "engine/core/reflect.hpp"

#include "engine/core/scene_loader.hpp"

#include <algorithm>

namespace engine {

const std::string& Prefab::path() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::find_method(Name n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// Built on first use, because ENGINE_COMPONENT registers from static initialisers in other source
// files, whose order is not fixed.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

// The unique_ptr keeps a TypeInfo at its address while the vector grows; TypeOf::info points to
// it.
void TypeRegistry::add(std::unique_ptr<TypeInfo> t) { types_.push_back(std::move(t)); }

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    // Sorting makes the result independent of registration order.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

static float number_at(const json& j, size_t i) {
    if (!j[i].is_number()) throw LoadError("expected numbers in the list");
    return j[i].get<float>();
}

void FieldCodec<Vec2>::load(const json& j, Vec2& v, LoadContext&) {
    if (!j.is_array() || j.size() != 2) throw LoadError("expected [x, y]");
    v = {number_at(j, 0), number_at(j, 1)};
}

void FieldCodec<Vec3>::load(const json& j, Vec3& v, LoadContext&) {
    if (!j.is_array() || j.size() != 3) throw LoadError("expected [x, y, z]");
    // The numbers are checked before the assignment, so a bad one leaves v as it was.
    v = {number_at(j, 0), number_at(j, 1), number_at(j, 2)};
}

void FieldCodec<Quat>::load(const json& j, Quat& v, LoadContext&) {
    if (!j.is_array() || j.size() != 3) throw LoadError("expected Euler degrees [x, y, z]");
    v = Quat::euler(number_at(j, 0), number_at(j, 1), number_at(j, 2));
}

void FieldCodec<Color>::load(const json& j, Color& v, LoadContext&) {
    if (j.is_string()) {
        if (!Color::parse_hex(j.get<std::string>().c_str(), v)) throw LoadError("expected \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw LoadError("expected a colour");
    // Three numbers mean full alpha: [1, 0, 0] loads as 1, 0, 0, 1.
    v = {number_at(j, 0), number_at(j, 1), number_at(j, 2), j.size() == 4 ? number_at(j, 3) : 1.0f};
}

}  // namespace engine
