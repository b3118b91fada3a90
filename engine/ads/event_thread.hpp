#pragma once
// The SDK's event thread. Tasks (load results, open and close reports) run on it in
// due-time order, but only once the main loop has let their time come: run_due(now)
// releases every task due by `now` that was posted before the call and waits until
// they have run. Handlers therefore run off the main thread, yet always between the
// same two frames, so a run with the same inputs gives the same trace.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::ads {

class EventThread {
public:
    EventThread();
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Queues `task` to run on the event thread once `due` (seconds of app real time) is released.
    void post(double due, std::function<void()> task);
    // Main loop: runs every queued task due at or before `now` and returns when they are done.
    void run_due(double now);
    // Drops what is queued and ends the thread (also done by the destructor).
    void stop();
    size_t pending() const;
    // True when called from a task (tests check where handlers run).
    bool on_event_thread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Task {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    bool has_released() const;  // with m_ held
    void loop();

    mutable std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Task> tasks_;
    double released_until_ = 0;
    uint64_t released_seq_ = 0;  // tasks with a lower sequence number may run
    uint64_t next_seq_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::ads
