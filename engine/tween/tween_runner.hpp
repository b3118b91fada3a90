#pragma once
// Plays tweens in the time it is given: update(dt) with the frame's scaled delta,
// so a time scale of 0 freezes every tween.
#include <cstdint>
#include <vector>

#include "engine/tween/tween.hpp"

namespace engine::tween {

// Names a started tween; 0 is never a live tween.
using TweenId = std::uint32_t;
inline constexpr TweenId kNoTween = 0;

// Owns the running tweens and advances them in start order.
class TweenRunner {
public:
    // Starts a tween; its first values are written by the next update with dt > 0.
    // Tweens started from inside a callback join at the next update.
    TweenId start(Tween tween);

    // Advances every tween by dt seconds; dt <= 0 changes nothing.
    void update(float dt);

    // Ends a tween. With `complete` it first jumps to its final values and calls
    // on_complete (an endless loop jumps to the end of its current pass).
    // Returns false for an unknown or already finished id.
    bool kill(TweenId id, bool complete = false);
    // Kills every tween tagged with `owner`; returns how many.
    int kill_owner(std::uint64_t owner, bool complete = false);
    // Kills everything without completing.
    void kill_all();

    // Holds a tween where it is (its delay too) until unpaused.
    void set_paused(TweenId id, bool paused);
    // True while set_paused holds a live tween.
    bool is_paused(TweenId id) const;
    // True from start until the tween finishes or is killed.
    bool is_active(TweenId id) const;
    // Tweens started and not yet finished, including ones started during this update.
    std::size_t active_count() const;

private:
    struct Running {
        TweenId id = kNoTween;
        Tween tween;
        double time = 0;           // seconds into the current pass, in its direction
        float delay_left = 0;
        int passes_done = 0;
        std::size_t cursor = 0;    // legs fully passed in the current pass
        bool backward = false;
        bool paused = false;
        bool dead = false;
        std::vector<bool> begun;   // per leg: begin() called in this run
        std::vector<Tween::Writer> writers;  // per leg, from begin(); empty for waits
    };

    Running* find(TweenId id);
    const Running* find(TweenId id) const;
    // Returns true when the tween has finished all its passes.
    bool advance(Running& r, double dt);
    // Moves through the current pass; returns the time left over past its end, or < 0.
    double advance_pass(Running& r, double dt);
    void touch_leg(Running& r, std::size_t leg_index);
    void jump_to_end(Running& r);
    void finish(Running& r);
    // Callbacks run inside a busy section: new tweens wait in incoming_ and dead
    // ones stay in place, so references into running_ stay valid.
    void enter_busy() { ++busy_; }
    void leave_busy();

    std::vector<Running> running_;   // sorted by id
    std::vector<Running> incoming_;  // started inside a busy section
    TweenId next_id_ = 1;
    int busy_ = 0;
};

}  // namespace engine::tween
