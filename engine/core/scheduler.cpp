/*
 * Keeps delayed method calls, coroutine resumptions and timed destroys until run_due hands them to
 * the hooks. Entries with a time sit in two heaps, scaled_ for game time and real_ for real time,
 * with the earliest due at the front; entries with a condition sit in the plain list until_. While
 * run_due is working, in_pass_ sends new entries to the staged lists, which are merged when the
 * pass ends. Cancelling only marks an entry, and drain drops it when its time comes.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

// The standard heap functions put the greatest element first, so later, which orders by later due
// time, brings the earliest to the front. Of two entries due at 2.0 with seq 5 and 7, the one with
// 5 runs first.
void Scheduler::push(std::vector<Entry>& heap, Entry e) {
    e.seq = next_seq_++;
    heap.push_back(std::move(e));
    std::push_heap(heap.begin(), heap.end(), later);
}

void Scheduler::invoke(Component& owner, Name method, double due, uint64_t min_frame) {
    Entry e{due, 0, min_frame, Kind::Invoke, false, &owner, nullptr, method, 0, {}, {}};
    // Pushing straight onto the heap during a pass would let an entry that is already due run in
    // that same pass. The seq is taken now, not at the merge, so ties keep the order of the
    // requests.
    if (in_pass_) { e.seq = next_seq_++; staged_scaled_.push_back(std::move(e)); return; }
    push(scaled_, std::move(e));
}

void Scheduler::resume(Component& owner, uint64_t routine, std::coroutine_handle<> h, double due, uint64_t min_frame) {
    Entry e{due, 0, min_frame, Kind::Resume, false, &owner, nullptr, Name(), routine, h, {}};
    if (in_pass_) { e.seq = next_seq_++; staged_scaled_.push_back(std::move(e)); return; }
    push(scaled_, std::move(e));
}

void Scheduler::resume_real(Component& owner, uint64_t routine, std::coroutine_handle<> h, double due,
                            uint64_t min_frame) {
    Entry e{due, 0, min_frame, Kind::Resume, false, &owner, nullptr, Name(), routine, h, {}};
    if (in_pass_) { e.seq = next_seq_++; staged_real_.push_back(std::move(e)); return; }
    push(real_, std::move(e));
}

void Scheduler::resume_when(Component& owner, uint64_t routine, std::coroutine_handle<> h,
                            std::function<bool()> cond, uint64_t min_frame) {
    // There is no due time here, so until_ needs no heap: its order is the scheduling order.
    Entry e{0, next_seq_++, min_frame, Kind::Resume, false, &owner, nullptr, Name(), routine, h, std::move(cond)};
    (in_pass_ ? staged_until_ : until_).push_back(std::move(e));
}

void Scheduler::destroy_at(GameObject& target, double due) {
    // A min_frame of 0 never holds the entry back; only the due time counts.
    Entry e{due, 0, 0, Kind::Destroy, false, nullptr, &target, Name(), 0, {}, {}};
    if (in_pass_) { e.seq = next_seq_++; staged_scaled_.push_back(std::move(e)); return; }
    push(scaled_, std::move(e));
}

void Scheduler::cancel(const Component& owner, Name method) {
    // Removing entries from the middle would break the heap order, so they are flagged in place.
    auto mark = [&](std::vector<Entry>& v) {
        for (auto& e : v)
            if (e.kind == Kind::Invoke && e.method == method && e.owner == &owner) e.cancelled = true;
    };
    mark(scaled_);
    mark(staged_scaled_);
}

void Scheduler::cancel_all(const Component& owner) {
    auto mark = [&](std::vector<Entry>& v) {
        for (auto& e : v)
            if (e.kind == Kind::Invoke && e.owner == &owner) e.cancelled = true;
    };
    mark(scaled_);
    mark(staged_scaled_);
}

bool Scheduler::pending(const Component& owner, Name method) const {
    auto has = [&](const std::vector<Entry>& v) {
        return std::any_of(v.begin(), v.end(), [&](const Entry& e) {
            return !e.cancelled && e.kind == Kind::Invoke && e.method == method && e.owner == &owner;
        });
    };
    return has(scaled_) || has(staged_scaled_);
}

void Scheduler::fire(Entry& e, const Hooks& hooks) {
    switch (e.kind) {
        case Kind::Invoke:
            // An owner or target that is gone gives null here, and the entry is dropped without a
            // call.
            if (auto* c = e.owner.get()) hooks.call_method(*c, e.method);
            break;
        case Kind::Resume:
            if (auto* c = e.owner.get()) hooks.resume_routine(*c, e.routine, e.handle);
            break;
        case Kind::Destroy:
            if (auto* o = e.target.get()) hooks.destroy_object(*o);
            break;
    }
}

void Scheduler::drain(std::vector<Entry>& heap, double now, uint64_t frame, const Hooks& hooks) {
    std::vector<Entry> not_yet;  // due, but scheduled for a later frame
    while (!heap.empty() && heap.front().due <= now) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Entry e = std::move(heap.back());
        heap.pop_back();
        if (e.cancelled) continue;
        // Set aside rather than left at the front, where it would block every due entry behind it.
        if (e.min_frame > frame) { not_yet.push_back(std::move(e)); continue; }
        fire(e, hooks);
    }
    for (auto& e : not_yet) {
        // The old seq is kept, so a held entry does not lose its place among equal due times.
        heap.push_back(std::move(e));
        std::push_heap(heap.begin(), heap.end(), later);
    }
}

void Scheduler::run_due(const Clock& clock, const Hooks& hooks) {
    in_pass_ = true;
    drain(scaled_, clock.game_time, clock.frame, hooks);
    drain(real_, clock.real_time, clock.frame, hooks);
    // Conditions are checked in scheduling order, once per pass.
    std::vector<Entry> waiting;
    // Entries that still have to wait are appended to the emptied until_ one by one, which keeps
    // their order.
    waiting.swap(until_);
    for (auto& e : waiting) {
        // Tested before the condition runs, since the condition may use the owner.
        if (!e.owner) continue;
        if (e.min_frame > clock.frame || !e.condition()) { until_.push_back(std::move(e)); continue; }
        fire(e, hooks);
    }
    in_pass_ = false;
    // This bypasses push, which would replace the seq given when the entry was staged.
    for (auto& e : staged_scaled_) { scaled_.push_back(std::move(e)); std::push_heap(scaled_.begin(), scaled_.end(), later); }
    for (auto& e : staged_real_) { real_.push_back(std::move(e)); std::push_heap(real_.begin(), real_.end(), later); }
    for (auto& e : staged_until_) until_.push_back(std::move(e));
    staged_scaled_.clear();
    staged_real_.clear();
    staged_until_.clear();
}

void Scheduler::clear() {
    scaled_.clear(); real_.clear(); until_.clear();
    staged_scaled_.clear(); staged_real_.clear(); staged_until_.clear();
}

}  // namespace engine
