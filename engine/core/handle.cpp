/*
 * Hands out slot indices paired with generations, reusing released slots first. Releasing slot 5
 * at generation 3 makes it 4, so old ids stop matching.
 */
#include "engine/core/handle.hpp"

namespace engine {

std::vector<uint32_t>& HandleRegistry::generations() {
    static std::vector<uint32_t> g{0};  // index 0 is never handed out
    return g;
}

std::vector<uint32_t>& HandleRegistry::free_list() {
    static std::vector<uint32_t> f;
    return f;
}

HandleRegistry::Id HandleRegistry::acquire() {
    auto& gens = generations();
    auto& free = free_list();
    if (!free.empty()) {
        uint32_t index = free.back();
        free.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {uint32_t(gens.size() - 1), 1};
}

void HandleRegistry::release(Id id) {
    auto& gens = generations();
    uint32_t next = gens[id.index] + 1;
    // Generation 0 means "no object" to alive(), so a counter that overflows restarts at 1.
    gens[id.index] = next == 0 ? 1 : next;
    free_list().push_back(id.index);
}

}  // namespace engine
