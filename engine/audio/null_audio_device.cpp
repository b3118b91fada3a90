/*
 * Plays clips as countdowns: registering a clip stores its length, starting a channel copies that
 * length, and each advance subtracts real time until a one-shot counts as finished.
 */
#include "engine/audio/null_audio_device.hpp"

namespace engine::audio {

void NullAudioDevice::backend_add_clip(ClipId clip, const Pcm& pcm) {
    if (clip_seconds_.size() < clip) clip_seconds_.resize(clip, 0.0f);
    clip_seconds_[clip - 1] = pcm.seconds();
}

bool NullAudioDevice::backend_start(int channel, ClipId clip, float, bool loop) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c = Channel{};
    c.active = true;
    c.loop = loop;
    // An id past the end of the table gets zero seconds, so a one-shot counts as finished at once.
    c.remaining = clip <= clip_seconds_.size() ? clip_seconds_[clip - 1] : 0.0f;
    return true;
}

void NullAudioDevice::backend_advance(float real_dt) {
    for (Channel& c : channels_) {
        if (c.active && !c.paused && !c.loop) c.remaining -= real_dt;
    }
}

bool NullAudioDevice::backend_finished(int channel) const {
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    return c.active && !c.loop && c.remaining <= 0;
}

}  // namespace engine::audio
