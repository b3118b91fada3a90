#include "engine/anim/clip_player.hpp"

#include <algorithm>
#include <cmath>

namespace engine::anim {
namespace {

// Float frame deltas sum to just under a clip's end (ten 0.1 s frames make 0.99999994 s);
// within this of the end counts as the end.
constexpr float kEndTolerance = 1e-5f;
// A very short looping clip under a very long frame: wrap at most this often per advance.
constexpr int kMaxWrapsPerAdvance = 1000;

}  // namespace

void ClipPlayer::play(std::shared_ptr<const Clip> clip, float start_time) {
    ++session_;
    clip_ = std::move(clip);
    pose_.clear();
    playing_ = clip_ != nullptr;
    time_ = clip_ ? std::clamp(start_time, 0.0f, clip_->length) : 0.0f;
    at_start_ = true;
}

void ClipPlayer::stop() {
    ++session_;
    playing_ = false;
}

bool ClipPlayer::fire(float from, float to, bool inclusive, const EventCallback& on_event) {
    if (!on_event) return true;
    const std::uint32_t session = session_;
    // Holds the clip alive even if a callback plays another one.
    std::shared_ptr<const Clip> clip = clip_;
    for (const ClipEvent& e : clip->events) {
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !inclusive)) continue;
        on_event(e);
        if (session_ != session) return false;
    }
    return true;
}

void ClipPlayer::advance(float dt, const EventCallback& on_event) {
    if (!playing_ || !(dt >= 0.0f)) return;
    const Clip& clip = *clip_;
    const std::uint32_t session = session_;
    const float length = clip.length;

    if (dt > 0.0f) {
        if (!clip.loop || length <= 0.0f) {
            float end = time_ + dt;
            bool finished = end >= length - kEndTolerance;
            if (finished) end = length;
            if (!fire(time_, end, at_start_, on_event)) return;
            time_ = end;
            at_start_ = false;
            if (finished) playing_ = false;
        } else {
            float left = dt;
            for (int wraps = 0; left > 0.0f;) {
                float end = time_ + left;
                bool wrapped = end >= length - kEndTolerance;
                if (wrapped) end = length;
                if (!fire(time_, end, at_start_, on_event)) return;
                left -= end - time_;
                if (!wrapped) {
                    time_ = end;
                    at_start_ = false;
                    break;
                }
                // Past the end: continue from 0, where an event at time 0 fires again.
                time_ = 0.0f;
                at_start_ = true;
                if (++wraps >= kMaxWrapsPerAdvance) {
                    time_ = std::fmod(left, length);
                    at_start_ = time_ == 0.0f;
                    break;
                }
            }
        }
    }
    if (session_ != session) return;
    clip.sample(time_ < length || !clip.loop ? time_ : 0.0f, pose_);
}

}  // namespace engine::anim
