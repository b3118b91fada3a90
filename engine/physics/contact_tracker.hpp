#pragma once
// Turns this step's touching collider pairs into enter/stay/exit changes by
// diffing against the previous step. Pairs are keyed by the creation serials of
// their two colliders (lower first), so the order never depends on memory or on
// Bullet's manifold order. Keeps its buffers between steps: no steady-state
// allocation.
#include <cstdint>
#include <vector>

#include "engine/physics/contact_event.hpp"

namespace engine::physics {

class ContactTracker {
public:
    // One pair whose state is reported this step.
    struct Change {
        ContactPhase phase;
        ContactKind kind;
        uint32_t lo_slot, hi_slot;     // collider slots, lower serial first
        uint32_t first_touch, end_touch;  // this step's touches of the pair (none on exit)
    };

    // Starts collecting the touches of a new step.
    void begin();
    // Records touching points of a pair; several calls for one pair (several
    // manifolds) merge. Normals point from the hi collider toward the lo one.
    void add(uint32_t lo_serial, uint32_t hi_serial, uint32_t lo_slot, uint32_t hi_slot,
             ContactKind kind, const ContactPoint* points, int count);
    // Sorts the touches and diffs them with the previous step into changes().
    void finish();
    const std::vector<Change>& changes() const { return changes_; }
    // Copies up to kMaxReportedPoints points of a change, in manifold order.
    int gather_points(const Change& change, ContactPoint* out) const;
    // Ends every pair of the collider silently (disable, destroy, layer change).
    void forget_collider(uint32_t serial);
    // Ends silently every pair the predicate (lo_slot, hi_slot) selects.
    template <class Pred>
    void forget_if(Pred pred) {
        std::erase_if(previous_, [&](const Pair& p) { return pred(p.lo_slot, p.hi_slot); });
    }
    // Pairs currently touching (after finish()).
    size_t pair_count() const { return previous_.size(); }

private:
    struct Touch {
        uint64_t key;
        uint32_t seq;
        uint32_t lo_slot, hi_slot;
        ContactKind kind;
        uint32_t first_point;
        uint32_t point_count;
    };
    struct Pair {
        uint64_t key;
        uint32_t lo_slot, hi_slot;
        ContactKind kind;
    };

    std::vector<Touch> touches_;
    std::vector<ContactPoint> points_;
    std::vector<Pair> previous_;
    std::vector<Pair> next_;
    std::vector<Change> changes_;
};

}  // namespace engine::physics
