/*
 * Stores each distinct text once and numbers it, so equal texts share an id; the empty text is 0.
 */
#include "engine/core/names.hpp"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {
struct Interner {
    // Appending to a deque leaves existing strings in place, so the views used as map keys stay
    // valid.
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};
Interner& interner() {
    static Interner i;
    return i;
}
}  // namespace

Name::Name(std::string_view text) {
    auto& in = interner();
    if (auto it = in.ids.find(text); it != in.ids.end()) {
        id_ = it->second;
        return;
    }
    in.texts.emplace_back(text);
    id_ = uint32_t(in.texts.size() - 1);
    in.ids.emplace(in.texts.back(), id_);
}

const std::string& Name::str() const { return interner().texts[id_]; }

}  // namespace engine
