#pragma once
// Plays one clip at a time in the time it is given (the frame's scaled delta):
// samples every track and fires the clip's events that playback passes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/clip.hpp"

namespace engine::anim {

// Receives each event playback passes, in the order it passes them.
using EventCallback = std::function<void(const ClipEvent&)>;

// Playback state of one animated object.
class ClipPlayer {
public:
    // Starts `clip` at `start_time`; an event exactly at the start fires with the first advance.
    void play(std::shared_ptr<const Clip> clip, float start_time = 0);
    // Stops at once; no more events or samples.
    void stop();
    // False before play, after stop and once a non-looping clip has reached its end.
    bool is_playing() const { return playing_; }
    // The clip last played (still set after it finished); null before any play.
    const Clip* clip() const { return clip_.get(); }
    // Seconds into the clip (within [0, length)); for a looping clip, after wrapping.
    float time() const { return time_; }

    // Moves playback on by dt seconds: fires every event passed, including one exactly
    // at the end and those after a loop wrap, then samples the tracks at the new time
    // into pose(). dt 0 fires nothing (but samples); a negative dt is ignored.
    // A callback may stop or replace the clip; the rest of this advance is then dropped.
    void advance(float dt, const EventCallback& on_event = {});

    // Track values from the last advance, in the clip's track order.
    const std::vector<ChannelValue>& pose() const { return pose_; }

private:
    // Fires the events in (from, to], or [from, to] when `inclusive`; false if a callback
    // stopped or replaced the clip.
    bool fire(float from, float to, bool inclusive, const EventCallback& on_event);

    std::shared_ptr<const Clip> clip_;
    std::vector<ChannelValue> pose_;
    float time_ = 0;
    bool playing_ = false;
    bool at_start_ = false;   // the next advance includes events at the current time
    std::uint32_t session_ = 0;  // bumped by play and stop, so callbacks can be noticed
};

}  // namespace engine::anim
