/*
 * Carries out enabling, delayed method calls and routines for a component. Each routine sits in a
 * slot with an id; when it waits, schedule_wait gives the scheduler its handle, its id and the
 * earliest time, frame or condition. detail_resume_routine continues a handle only while an
 * unfinished slot with that id remains. Stopped and finished routines are handed to the world's
 * bury() as their slots are removed.
 */
#include "engine/core/component.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::is_active_and_enabled() const {
    return alive() && enabled_ && owner_->active_in_hierarchy();
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored even when no callback may run: on an inactive object, or before awake,
    // only enabled_ changes.
    if (!alive() || !owner_->active_in_hierarchy() || !awoken_) return;
    if (on) {
        on_enable();
        // Once started_ is set, enabling again runs on_enable alone.
        if (!started_) world().request_start(this);
    } else {
        on_disable();
    }
}

void Component::invoke(Name method, float delay) {
    if (!alive()) return;
    World& w = world();
    const auto& t = w.time();
    // A negative delay counts as zero: at time 10, a delay of -2 is due at 10.
    w.scheduler().invoke(*this, method, t.time + std::max(delay, 0.0f), t.frame);
}

void Component::cancel_invoke(Name method) { world().scheduler().cancel(*this, method); }
void Component::cancel_invoke() { world().scheduler().cancel_all(*this); }
bool Component::is_invoking(Name method) const { return world().scheduler().pending(*this, method); }

bool Component::call_method(Name method) {
    if (const MethodInfo* m = type_->find_method(method)) {
        m->call(*this);
        return true;
    }
    world().log("method '" + method.str() + "' not found on " + type_->name + " of '" + name() + "'");
    return false;
}

void Component::start_routine(Name name, Routine routine) {
    if (!alive() || !routine.valid()) return;
    // A routine cannot start on an inactive object.
    if (!owner_->active_in_hierarchy()) {
        world().log("routine '" + name.str() + "' not started: '" + this->name() + "' is inactive");
        return;
    }
    // Clears the slots of finished routines before adding one, so repeated starts do not pile them
    // up.
    prune_finished_routines();
    uint64_t id = world().next_routine_id();
    auto h = routine.handle();
    // Both fields must be set before the first resume, because a wait reached in the body reads
    // them in schedule_wait.
    h.promise().owner = this;
    h.promise().routine_id = id;
    routines_.push_back({id, name, std::move(routine)});
    // Resumed last, through a handle taken before the move. The body may itself start or stop
    // routines, which can reallocate or shrink routines_, so no slot reference is used after this
    // point.
    h.resume();
}

void Component::stop_routine(Name name) {
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        if (it->name == name && !it->routine.done()) {
            // The frame may be the one running right now: it is destroyed at the end of the frame.
            world().bury(std::move(it->routine));
            routines_.erase(it);
            return;
        }
    }
}

void Component::stop_all_routines() { end_routines(); }

bool Component::routine_running(Name name) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const RoutineSlot& s) { return s.name == name && !s.routine.done(); });
}

void Component::prune_finished_routines() {
    // A stable partition keeps running routines in start order, which decides which of several
    // with one name stop_routine ends.
    auto finished = std::stable_partition(routines_.begin(), routines_.end(),
                                          [](const RoutineSlot& s) { return !s.routine.done(); });
    for (auto it = finished; it != routines_.end(); ++it) world().bury(std::move(it->routine));
    routines_.erase(finished, routines_.end());
}

// Buries running and finished routines alike. Scheduler entries are not cancelled here; with the
// slots gone, detail_resume_routine ignores them.
void Component::end_routines() {
    for (auto& s : routines_) world().bury(std::move(s.routine));
    routines_.clear();
}

bool Component::owns_routine(uint64_t id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const RoutineSlot& s) { return s.id == id && !s.routine.done(); });
}

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; if a routine does, it ends and the log says so.
    try {
        // Rethrows the exception being handled, so the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        if (owner) owner->world().log(std::string("routine ended by an error: ") + e.what());
    } catch (...) {
        if (owner) owner->world().log("routine ended by an unknown error");
    }
    done = true;
}

namespace detail {

void schedule_wait(Routine::Handle h, const WaitSeconds& w) {
    Component* c = h.promise().owner;
    auto& t = c->world().time();
    // Passes both a due time and the next frame: a wait of 0 seconds at time 5 in frame 100 asks
    // for time 5 and frame 101.
    c->world().scheduler().resume(*c, h.promise().routine_id, h, t.time + double(w.seconds), t.frame + 1);
}

void schedule_wait(Routine::Handle h, const WaitRealSeconds& w) {
    Component* c = h.promise().owner;
    auto& t = c->world().time();
    // Measured on real_time, where WaitSeconds uses the game's time.
    c->world().scheduler().resume_real(*c, h.promise().routine_id, h, t.real_time + double(w.seconds), t.frame + 1);
}

void schedule_wait(Routine::Handle h, const WaitNextFrame&) {
    Component* c = h.promise().owner;
    auto& t = c->world().time();
    c->world().scheduler().resume(*c, h.promise().routine_id, h, t.time, t.frame + 1);
}

void schedule_wait(Routine::Handle h, WaitUntil&& w) {
    Component* c = h.promise().owner;
    auto& t = c->world().time();
    c->world().scheduler().resume_when(*c, h.promise().routine_id, h, std::move(w.condition), t.frame + 1);
}

}  // namespace detail

void detail_resume_routine(Component& c, uint64_t id, std::coroutine_handle<> h) {
    // Checked by id before h is touched, since the frame behind the handle may already be
    // destroyed once its slot is gone.
    if (!c.owns_routine(id)) return;  // stopped, or its owner was deactivated
    h.resume();
}

}  // namespace engine
