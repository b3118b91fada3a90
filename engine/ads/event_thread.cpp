/*
 * Runs queued tasks on one worker thread in lockstep with the main loop. post() stores a task with
 * a due time and a sequence number; run_due() raises the two release limits, wakes loop() and
 * blocks until nothing released is left. One mutex guards the queue, the limits and the flags, and
 * each task runs with it unlocked, so a task may itself call post().
 */
#include "engine/ads/event_thread.hpp"

#include <algorithm>

namespace engine::ads {

// thread_ is the last member, so the lock, queue and flags exist before loop() starts.
EventThread::EventThread() : thread_([this] { loop(); }) {}

EventThread::~EventThread() { stop(); }

void EventThread::post(double due, std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_);
    if (stopping_) return;
    // No wake-up here: the task waits for the main loop to release its time.
    tasks_.push_back({due, next_seq_++, std::move(task)});
}

bool EventThread::has_released() const {
    for (const Task& t : tasks_)
        if (t.due <= released_until_ && t.seq < released_seq_) return true;
    return false;
}

void EventThread::run_due(double now) {
    std::unique_lock<std::mutex> lock(m_);
    if (stopping_) return;
    released_until_ = std::max(released_until_, now);
    // Tasks posted from here on, even by tasks running in this call, wait for the next call: with
    // next_seq_ at 5, only 0 to 4 may run.
    released_seq_ = next_seq_;
    if (!has_released()) return;
    wake_.notify_one();
    idle_.wait(lock, [this] { return stopping_ || (!busy_ && !has_released()); });
}

void EventThread::stop() {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    // A thread can't join itself, so when a task calls stop() the join is left to a later call.
    if (thread_.joinable() && !on_event_thread()) thread_.join();
}

size_t EventThread::pending() const {
    std::lock_guard<std::mutex> lock(m_);
    return tasks_.size();
}

void EventThread::loop() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || has_released(); });
        if (stopping_) break;
        // The earliest released task; ties in posting order.
        auto best = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            if (it->due > released_until_ || it->seq >= released_seq_) continue;
            if (best == tasks_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        std::function<void()> fn = std::move(best->fn);
        tasks_.erase(best);
        busy_ = true;
        lock.unlock();
        fn();
        fn = nullptr;  // captured objects die here, on this thread, before the main loop resumes
        lock.lock();
        busy_ = false;
        if (!has_released()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine::ads
