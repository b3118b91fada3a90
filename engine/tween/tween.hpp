#pragma once
// A tween described as data: a sequence of legs (moves, scales, fades, waits), an
// optional delay, a loop mode and a completion callback. TweenRunner plays it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"

namespace engine::tween {

// Receives each new value of a tweened property (the object model binds it to a transform).
template <class T>
using Setter = std::function<void(const T&)>;
// Reads a property's current value when a leg begins.
template <class T>
using Getter = std::function<T()>;

// How a tween repeats after its sequence ends.
enum class Loop : unsigned char {
    None,     // play once
    Restart,  // jump back to the start and play again
    Yoyo,     // play backwards, then forwards again (back and forth)
};

namespace detail {
// Written as a*(1-e) + b*e so e = 1 gives exactly b; unclamped so back and
// elastic easings overshoot their targets.
inline float mix(float a, float b, float e) { return a * (1.0f - e) + b * e; }
inline Vec2 mix(Vec2 a, Vec2 b, float e) { return {mix(a.x, b.x, e), mix(a.y, b.y, e)}; }
inline Vec3 mix(Vec3 a, Vec3 b, float e) { return {mix(a.x, b.x, e), mix(a.y, b.y, e), mix(a.z, b.z, e)}; }
inline Color mix(Color a, Color b, float e) {
    return {mix(a.r, b.r, e), mix(a.g, b.g, e), mix(a.b, b.b, e), mix(a.a, b.a, e)};
}
}  // namespace detail

// A tween under construction; hand it to TweenRunner::start.
class Tween {
public:
    // Writes a leg's value for an eased fraction (0 = from, 1 = to).
    using Writer = std::function<void(float)>;

    // One step of the sequence.
    struct Leg {
        float start = 0;  // seconds from the start of the sequence
        float duration = 0;
        Ease ease = Ease::Linear;
        // Called when the leg first begins in a run; reads the start value if the leg
        // has a getter and returns the writer. Empty for a wait.
        std::function<Writer()> begin;
    };

    // Appends a leg taking a value from `from` to `to` in `duration` seconds.
    template <class T>
    Tween& then(T from, T to, float duration, Setter<T> set, Ease ease = Ease::Linear) {
        return append(duration, ease, [from, to, set = std::move(set)]() -> Writer {
            return [from, to, set](float e) { set(detail::mix(from, to, e)); };
        });
    }

    // Appends a leg that starts from `get()` as read when the leg first begins in a run
    // (later loops reuse that value, so a yoyo always returns to the same place).
    template <class T>
    Tween& then_from(Getter<T> get, T to, float duration, Setter<T> set, Ease ease = Ease::Linear) {
        return append(duration, ease, [get = std::move(get), to, set = std::move(set)]() -> Writer {
            return [from = get(), to, set](float e) { set(detail::mix(from, to, e)); };
        });
    }

    // Appends a pause inside the sequence.
    Tween& wait(float seconds) { return append(seconds, Ease::Linear, {}); }

    // Waits `seconds` before the first leg; not repeated by loops.
    Tween& delay(float seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }

    // Repeats the sequence: `passes` plays in all (-1 = forever). With Yoyo every
    // second pass runs backwards, so passes = 2 goes there and back once.
    Tween& loop(Loop mode, int passes = -1) {
        loop_ = mode;
        passes_ = mode == Loop::None ? 1 : (passes < 0 ? -1 : (passes == 0 ? 1 : passes));
        return *this;
    }

    // Called once when the last pass ends (never for endless loops unless killed with complete).
    Tween& on_complete(std::function<void()> fn) {
        on_complete_ = std::move(fn);
        return *this;
    }

    // Tags the tween with its owner so TweenRunner::kill_owner ends all of an object's tweens.
    Tween& owner(std::uint64_t tag) {
        owner_ = tag;
        return *this;
    }

    // Length of one pass of the sequence in seconds.
    float pass_duration() const { return legs_.empty() ? 0.0f : legs_.back().start + legs_.back().duration; }
    // What was built, as the runner reads it.
    float delay_seconds() const { return delay_; }
    Loop loop_mode() const { return loop_; }
    // Passes in all; -1 = forever.
    int passes() const { return passes_; }
    std::uint64_t owner_tag() const { return owner_; }
    const std::vector<Leg>& legs() const { return legs_; }

private:
    friend class TweenRunner;

    Tween& append(float duration, Ease ease, std::function<Writer()> begin) {
        Leg leg;
        leg.start = pass_duration();
        leg.duration = duration > 0 ? duration : 0;
        leg.ease = ease;
        leg.begin = std::move(begin);
        legs_.push_back(std::move(leg));
        return *this;
    }

    std::vector<Leg> legs_;
    float delay_ = 0;
    Loop loop_ = Loop::None;
    int passes_ = 1;
    std::uint64_t owner_ = 0;
    std::function<void()> on_complete_;
};

// A tween of one float (alpha, a slider, a light's intensity).
inline Tween value(float from, float to, float duration, Setter<float> set, Ease ease = Ease::Linear) {
    return Tween().then(from, to, duration, std::move(set), ease);
}
// A move between two positions.
inline Tween move(Vec3 from, Vec3 to, float duration, Setter<Vec3> set, Ease ease = Ease::Linear) {
    return Tween().then(from, to, duration, std::move(set), ease);
}
// A per-axis scale.
inline Tween scale(Vec3 from, Vec3 to, float duration, Setter<Vec3> set, Ease ease = Ease::Linear) {
    return Tween().then(from, to, duration, std::move(set), ease);
}
// A uniform scale to (s, s, s).
inline Tween scale(Vec3 from, float to, float duration, Setter<Vec3> set, Ease ease = Ease::Linear) {
    return Tween().then(from, Vec3{to, to, to}, duration, std::move(set), ease);
}
// A colour fade.
inline Tween fade(Color from, Color to, float duration, Setter<Color> set, Ease ease = Ease::Linear) {
    return Tween().then(from, to, duration, std::move(set), ease);
}

}  // namespace engine::tween
