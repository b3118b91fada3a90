/*
 * Plays tweens by turning frame time into writer calls: update() hands each live tween to
 * advance(), which uses up the delay and then runs passes through advance_pass() until the time is
 * spent. Writers, getters and completion callbacks may call back into the runner, so busy_ counts
 * the nested operations. While it is above zero, running_ neither grows nor shrinks: new tweens
 * wait in incoming_ and ended ones are only marked dead. The outermost leave_busy() then removes
 * the dead and takes in the newcomers.
 */
#include "engine/tween/tween_runner.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::tween {
namespace {

// Frame deltas are floats; ten frames of 0.07 s sum to slightly under 0.7 s. A leg
// counts as reached within this tolerance so a tween lands on time.
constexpr double kEndTolerance = 1e-5;

}  // namespace

// Ids only grow and tweens are appended, which keeps both lists sorted for find(). A tween started
// from a callback during update() gets its first time step in the next update.
TweenId TweenRunner::start(Tween tween) {
    Running r;
    r.id = next_id_++;
    r.delay_left = tween.delay_seconds();
    r.begun.assign(tween.legs().size(), false);
    r.writers.resize(tween.legs().size());
    r.tween = std::move(tween);
    TweenId id = r.id;
    (busy_ > 0 ? incoming_ : running_).push_back(std::move(r));
    return id;
}

void TweenRunner::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    enter_busy();
    for (Running& r : running_) {
        if (r.dead || r.paused) continue;
        if (advance(r, dt)) finish(r);
    }
    leave_busy();
}

// Returns true when the last pass has ended and finish() is due. Time left after the delay goes
// into the first pass: a delay of 0.5 s and a step of 0.7 s play 0.2 s of it.
bool TweenRunner::advance(Running& r, double dt) {
    if (r.delay_left > 0) {
        double used = std::min<double>(r.delay_left, dt);
        r.delay_left = static_cast<float>(r.delay_left - used);
        dt -= used;
        if (r.delay_left > kEndTolerance) return false;
        r.delay_left = 0;
        if (dt <= 0) return false;
    }
    const double pass = r.tween.pass_duration();
    const int passes = r.tween.passes();
    for (;;) {
        double left = advance_pass(r, dt);
        // A writer may have killed this tween, and then on_complete must not run from here.
        if (r.dead) return false;
        if (left < 0) return false;
        ++r.passes_done;
        // A zero-length sequence cannot loop: it would spin forever.
        if ((passes >= 0 && r.passes_done >= passes) || pass <= 0) return true;
        // Whole passes beyond the next one only flip direction; skip them unplayed.
        if (left > 2 * pass) {
            // With a 1 s pass and 3.5 s left, skip is 2 and 1.5 s remain: one full pass and half
            // of the next. The cap below keeps the last pass of a finite tween to be played, so
            // its end values get written.
            long skip = static_cast<long>(left / pass) - 1;
            if (passes >= 0) skip = std::min<long>(skip, passes - 1 - r.passes_done);
            r.passes_done += static_cast<int>(skip);
            left -= static_cast<double>(skip) * pass;
            if (r.tween.loop_mode() == Loop::Yoyo && (skip % 2) == 1) r.backward = !r.backward;
        }
        if (r.tween.loop_mode() == Loop::Yoyo) r.backward = !r.backward;
        r.time = 0;
        r.cursor = 0;
        // A frame ending exactly on the loop point shows the pass's end value.
        if (left <= 0) return false;
        dt = left;
    }
}

// Returns -1 while the pass is unfinished or the tween was killed, otherwise the time left over
// for the next pass. A step that crosses several legs writes each one's end value before the next
// begins, so a getter sees what the earlier legs left behind.
double TweenRunner::advance_pass(Running& r, double dt) {
    const auto& legs = r.tween.legs();
    const double pass = r.tween.pass_duration();
    const std::size_t n = legs.size();
    const double now = r.time + dt;
    while (r.cursor < n) {
        // The cursor counts in play order and is mirrored for a backward pass. With legs of 1 s
        // and 2 s, the second leg plays first, from 0 to 2, and the first from 2 to 3.
        const std::size_t index = r.backward ? n - 1 - r.cursor : r.cursor;
        const Tween::Leg& leg = legs[index];
        // The leg's span in this pass's own time (a backward pass runs from the end).
        const double a = r.backward ? pass - (leg.start + leg.duration) : leg.start;
        const double b = a + leg.duration;
        if (now + kEndTolerance < a) break;
        touch_leg(r, index);
        const Tween::Writer& write = r.writers[index];
        // Tested before the division below, so a zero-length leg always ends here and never
        // divides by zero.
        if (now + kEndTolerance >= b) {
            if (write) write(r.backward ? 0.0f : 1.0f);
            if (r.dead) return -1;
            ++r.cursor;
            continue;
        }
        float progress = static_cast<float>((now - a) / leg.duration);
        // Mirrored before easing, so the way back retraces the same curve: a quarter into a
        // backward leg evaluates ease at 0.75.
        if (r.backward) progress = 1.0f - progress;
        if (write) write(ease(leg.ease, progress));
        break;
    }
    r.time = now;
    if (r.cursor < n) return -1;
    // The tolerance can end a pass slightly early; without the clamp the negative rest would read
    // as unfinished.
    return std::max(0.0, now - pass);
}

// Loops do not reset begun, so later passes reuse the first writer and its start value. A wait has
// no begin and leaves its writer empty, which is why callers test it.
void TweenRunner::touch_leg(Running& r, std::size_t leg_index) {
    if (r.begun[leg_index]) return;
    r.begun[leg_index] = true;
    const auto& begin = r.tween.legs()[leg_index].begin;
    if (begin) r.writers[leg_index] = begin();
}

void TweenRunner::jump_to_end(Running& r) {
    const auto& legs = r.tween.legs();
    bool backward = r.backward;
    const int passes = r.tween.passes();
    // A finite yoyo ends where its last pass would: 2 passes finish backward at the start values,
    // 3 finish forward. An endless one ends in its current direction.
    if (passes >= 0 && r.tween.loop_mode() == Loop::Yoyo) backward = ((passes - 1) % 2) == 1;
    // Every leg ends at its final value: in play order for a forward pass, reversed for a backward one.
    for (std::size_t k = 0; k < legs.size() && !r.dead; ++k) {
        std::size_t index = backward ? legs.size() - 1 - k : k;
        touch_leg(r, index);
        if (r.writers[index]) r.writers[index](backward ? 0.0f : 1.0f);
    }
}

void TweenRunner::finish(Running& r) {
    // Marked first, so the callback already sees this tween as inactive and a kill() from it
    // returns false.
    r.dead = true;
    // Moved out so a callback that kills this tween again finds nothing to call.
    auto done = std::move(r.tween.on_complete_);
    if (done) done();
}

bool TweenRunner::kill(TweenId id, bool complete) {
    Running* r = find(id);
    if (!r || r->dead) return false;
    enter_busy();
    if (complete) {
        jump_to_end(*r);
        // A writer may have killed the tween during the jump, in which case it has already ended.
        if (!r->dead) finish(*r);
    } else {
        r->dead = true;
    }
    leave_busy();
    return true;
}

// Ids are collected first because callbacks run by kill() can change the lists. Tweens that such a
// callback already ended are not counted. Untagged tweens carry owner 0, so passing 0 matches
// them.
int TweenRunner::kill_owner(std::uint64_t owner, bool complete) {
    std::vector<TweenId> ids;
    for (const auto* list : {&running_, &incoming_}) {
        for (const Running& r : *list) {
            if (!r.dead && r.tween.owner_tag() == owner) ids.push_back(r.id);
        }
    }
    int killed = 0;
    for (TweenId id : ids) killed += kill(id, complete) ? 1 : 0;
    return killed;
}

// Marks tweens dead without writing end values or calling on_complete; an update() in progress
// skips the ones it has not reached.
void TweenRunner::kill_all() {
    enter_busy();
    for (auto* list : {&running_, &incoming_}) {
        for (Running& r : *list) r.dead = true;
    }
    leave_busy();
}

void TweenRunner::set_paused(TweenId id, bool paused) {
    // Only update() looks at the flag, so a tween paused by its own writer still finishes the
    // current step.
    if (Running* r = find(id)) r->paused = paused;
}

bool TweenRunner::is_paused(TweenId id) const {
    const Running* r = find(id);
    return r && !r->dead && r->paused;
}

bool TweenRunner::is_active(TweenId id) const {
    const Running* r = find(id);
    return r && !r->dead;
}

std::size_t TweenRunner::active_count() const {
    std::size_t count = 0;
    for (const auto* list : {&running_, &incoming_}) {
        for (const Running& r : *list) count += r.dead ? 0 : 1;
    }
    return count;
}

TweenRunner::Running* TweenRunner::find(TweenId id) {
    return const_cast<Running*>(std::as_const(*this).find(id));
}

// The binary search relies on ascending ids in each list; dead tweens not yet removed are found
// too, so callers check dead.
const TweenRunner::Running* TweenRunner::find(TweenId id) const {
    for (const auto* list : {&running_, &incoming_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Running& r, TweenId x) { return r.id < x; });
        if (it != list->end() && it->id == id) return &*it;
    }
    return nullptr;
}

void TweenRunner::leave_busy() {
    // Nested calls stop here: a kill() inside an update() callback leaves the removal to that
    // update.
    if (--busy_ > 0) return;
    std::erase_if(running_, [](const Running& r) { return r.dead; });
    // Newcomers have higher ids than everything in running_, so appending them keeps it sorted.
    for (Running& r : incoming_) {
        if (!r.dead) running_.push_back(std::move(r));
    }
    incoming_.clear();
}

}  // namespace engine::tween
