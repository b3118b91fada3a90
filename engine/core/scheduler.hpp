#pragma once
// Delayed calls by method name and routine resumptions, due in scaled game
// time (or real time), run in the world's delayed pass by due time, ties in
// scheduling order. Entries made during the pass wait for the next frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/names.hpp"

namespace engine {

class Component;
class GameObject;

class Scheduler {
public:
    struct Clock {
        double game_time;
        double real_time;
        uint64_t frame;
    };

    void invoke(Component& owner, Name method, double due, uint64_t min_frame);
    void resume(Component& owner, uint64_t routine, std::coroutine_handle<> h, double due, uint64_t min_frame);
    void resume_real(Component& owner, uint64_t routine, std::coroutine_handle<> h, double due, uint64_t min_frame);
    void resume_when(Component& owner, uint64_t routine, std::coroutine_handle<> h, std::function<bool()> cond,
                     uint64_t min_frame);
    void destroy_at(GameObject& target, double due);

    void cancel(const Component& owner, Name method);  // every pending call of that name
    void cancel_all(const Component& owner);
    bool pending(const Component& owner, Name method) const;

    // Runs everything due. `fire` gets the entry kinds through the callbacks below.
    struct Hooks {
        std::function<void(Component&, Name)> call_method;
        std::function<void(Component&, uint64_t, std::coroutine_handle<>)> resume_routine;
        std::function<void(GameObject&)> destroy_object;
    };
    void run_due(const Clock& clock, const Hooks& hooks);
    bool in_pass() const { return in_pass_; }
    size_t size() const { return scaled_.size() + real_.size() + until_.size(); }
    void clear();

private:
    enum class Kind : uint8_t { Invoke, Resume, Destroy };
    struct Entry {
        double due;
        uint64_t seq;
        uint64_t min_frame;
        Kind kind;
        bool cancelled;
        Ref<Component> owner;
        Ref<GameObject> target;
        Name method;
        uint64_t routine;
        std::coroutine_handle<> handle;
        std::function<bool()> condition;
    };
    static bool later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
    void push(std::vector<Entry>& heap, Entry e);
    void drain(std::vector<Entry>& heap, double now, uint64_t frame, const Hooks& hooks);
    void fire(Entry& e, const Hooks& hooks);

    std::vector<Entry> scaled_, real_, until_, staged_scaled_, staged_real_, staged_until_;
    uint64_t next_seq_ = 0;
    bool in_pass_ = false;
};

}  // namespace engine
