/*
 * Turns the touches of each physics step into Enter, Stay and Exit changes by comparing them with
 * the pairs of the step before. A step runs begin, then add for each touch, then finish, which
 * sorts the touches and merges them with previous_. The changes refer to touches by index, so
 * gather_points must be called before the next begin clears them.
 */
#include "engine/physics/contact_tracker.hpp"

#include <algorithm>

namespace engine::physics {

namespace {
// Ordering by key means ordering by lo, then hi. A pair must arrive with its serials the same way
// round each time, or it counts as two pairs.
uint64_t pair_key(uint32_t lo, uint32_t hi) { return (uint64_t(lo) << 32) | hi; }
}  // namespace

void ContactTracker::begin() {
    touches_.clear();
    points_.clear();
}

void ContactTracker::add(uint32_t lo_serial, uint32_t hi_serial, uint32_t lo_slot,
                         uint32_t hi_slot, ContactKind kind, const ContactPoint* points,
                         int count) {
    Touch t;
    t.key = pair_key(lo_serial, hi_serial);
    t.seq = uint32_t(touches_.size());
    t.lo_slot = lo_slot;
    t.hi_slot = hi_slot;
    t.kind = kind;
    // Kept as an index because points_ may reallocate as it grows.
    t.first_point = uint32_t(points_.size());
    t.point_count = uint32_t(count);
    points_.insert(points_.end(), points, points + count);
    touches_.push_back(t);
}

void ContactTracker::finish() {
    // (key, seq) is unique, so the order is fully determined without a stable sort.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
        return a.key != b.key ? a.key < b.key : a.seq < b.seq;
    });
    changes_.clear();
    next_.clear();

    size_t i = 0, j = 0;
    const size_t n = touches_.size();
    auto run_end = [&](size_t start) {
        size_t e = start + 1;
        while (e < n && touches_[e].key == touches_[start].key) ++e;
        return e;
    };
    // The pair has no touch this step, so kind and slots come from the stored record and the touch
    // range is empty.
    auto exit_pair = [&](const Pair& p) {
        changes_.push_back({ContactPhase::Exit, p.kind, p.lo_slot, p.hi_slot, 0, 0});
    };
    auto touch_pair = [&](size_t start, size_t end, ContactPhase phase) {
        const Touch& t = touches_[start];
        changes_.push_back({phase, t.kind, t.lo_slot, t.hi_slot, uint32_t(start), uint32_t(end)});
        next_.push_back({t.key, t.lo_slot, t.hi_slot, t.kind});
    };

    // Both lists are in key order, so one pass is enough. With previous keys 1, 2 and touches 2,
    // 2, 3 it gives Exit 1, one Stay for both touches of 2, and Enter 3.
    while (i < n) {
        const uint64_t key = touches_[i].key;
        while (j < previous_.size() && previous_[j].key < key) exit_pair(previous_[j++]);
        const size_t e = run_end(i);
        if (j < previous_.size() && previous_[j].key == key) {
            touch_pair(i, e, ContactPhase::Stay);
            ++j;
        } else {
            touch_pair(i, e, ContactPhase::Enter);
        }
        i = e;
    }
    while (j < previous_.size()) exit_pair(previous_[j++]);
    // next_ was filled in key order, so previous_ is already sorted for the next merge.
    previous_.swap(next_);
}

// `out` needs room for kMaxReportedPoints. Touches are read in the order they were added: two with
// three points each give three from the first and one from the second.
int ContactTracker::gather_points(const Change& change, ContactPoint* out) const {
    int count = 0;
    for (uint32_t t = change.first_touch; t < change.end_touch; ++t) {
        const Touch& touch = touches_[t];
        for (uint32_t p = 0; p < touch.point_count && count < kMaxReportedPoints; ++p)
            out[count++] = points_[touch.first_point + p];
    }
    return count;
}

// Dropping the pairs here means no Exit follows for them; erasing keeps the rest in key order.
void ContactTracker::forget_collider(uint32_t serial) {
    std::erase_if(previous_, [serial](const Pair& p) {
        return uint32_t(p.key >> 32) == serial || uint32_t(p.key) == serial;
    });
}

}  // namespace engine::physics
