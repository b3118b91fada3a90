/*
 * Turns the dispatcher's contact manifolds into a sorted list of touching pairs, then merges it
 * with the previous list to count changes.
 */
#include "engine/physics/raw_world.hpp"

#include <algorithm>

namespace engine::physics {

void RawTouchingPairs::update(const btCollisionDispatcher& dispatcher) {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        // Manifolds keep points that are still slightly apart: solid pairs count up to a gap of
        // 0.01, triggers only from zero down.
        const float limit = trigger ? 0.0f : 0.01f;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (manifold->getContactPoint(p).getDistance() > limit) continue;
            // Ordering the indices gives one key per pair: 5 and 2, either way round, become (2 <<
            // 32) | 5.
            const uint32_t lo = uint32_t(std::min(a->getUserIndex(), b->getUserIndex()));
            const uint32_t hi = uint32_t(std::max(a->getUserIndex(), b->getUserIndex()));
            current.push_back((uint64_t(lo) << 32) | hi);
            break;
        }
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    // Pairs in one list only began or ended this step.
    size_t i = 0, j = 0, common = 0;
    while (i < current.size() && j < previous.size()) {
        if (current[i] == previous[j]) ++common, ++i, ++j;
        else if (current[i] < previous[j]) ++i;
        else ++j;
    }
    // With 3 pairs now, 4 before and 2 shared, 3 + 4 - 4 = 3 changed.
    changed = current.size() + previous.size() - 2 * common;
    previous.swap(current);
}

}  // namespace engine::physics
