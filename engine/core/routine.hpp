#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   Routine finishcontrol::beklelooser() {
//       co_await wait(2.0f);
//       ...
//   }
//   start_routine("beklelooser", beklelooser());
//
// A routine runs synchronously up to its first wait. Waits resume in the
// world's delayed pass. Destroying the owner or deactivating its object ends
// the routine (its frame is destroyed); merely disabling the owner does not.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;

class Routine {
public:
    struct promise_type {
        Component* owner = nullptr;
        uint64_t routine_id = 0;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.promise().done; }
    Handle handle() const { return h_; }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const { return !child || child.promise().done; }
        std::coroutine_handle<> await_suspend(Handle parent) {
            child.promise().owner = parent.promise().owner;
            child.promise().routine_id = parent.promise().routine_id;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {}
    };
    NestedAwaiter operator co_await() const& { return {h_}; }
    NestedAwaiter operator co_await() const&& { return {h_}; }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables; each resumes in a later delayed pass.
struct WaitSeconds {       // scaled game time
    float seconds;
};
struct WaitRealSeconds {   // unscaled real time
    float seconds;
};
struct WaitNextFrame {};   // next frame, also while the time scale is 0
struct WaitUntil {         // first delayed pass in which the condition holds
    std::function<bool()> condition;
};

namespace detail {
void schedule_wait(Routine::Handle h, const WaitSeconds& w);
void schedule_wait(Routine::Handle h, const WaitRealSeconds& w);
void schedule_wait(Routine::Handle h, const WaitNextFrame& w);
void schedule_wait(Routine::Handle h, WaitUntil&& w);

template <class W>
struct WaitAwaiter {
    W wait;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { schedule_wait(h, std::move(wait)); }
    void await_resume() {}
};
}  // namespace detail

inline detail::WaitAwaiter<WaitSeconds> operator co_await(WaitSeconds w) { return {w}; }
inline detail::WaitAwaiter<WaitRealSeconds> operator co_await(WaitRealSeconds w) { return {w}; }
inline detail::WaitAwaiter<WaitNextFrame> operator co_await(WaitNextFrame w) { return {w}; }
inline detail::WaitAwaiter<WaitUntil> operator co_await(WaitUntil w) { return {std::move(w)}; }

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitRealSeconds wait_real(float seconds) { return {seconds}; }
inline WaitNextFrame next_frame() { return {}; }
inline WaitUntil wait_until(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace engine
