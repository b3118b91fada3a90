#pragma once
// The headless back end: no sound, but sources play out their clip's length in the
// real time passed to update(), so playing, pausing and finishing behave as with sound.
#include <array>
#include <vector>

#include "engine/audio/audio_device.hpp"

namespace engine::audio {

// An AudioDevice that makes no sound.
class NullAudioDevice final : public AudioDevice {
public:
    NullAudioDevice() = default;
    std::string_view driver_name() const override { return "null"; }
    // Nothing is mixed; the clip library's default rate keeps start-up cheapest.
    int output_rate() const override { return 22050; }

private:
    struct Channel {
        bool active = false;
        bool paused = false;
        bool loop = false;
        float remaining = 0;  // seconds of clip still to play
    };

    void backend_add_clip(ClipId clip, const Pcm& pcm) override;
    bool backend_start(int channel, ClipId clip, float gain, bool loop) override;
    void backend_stop(int channel) override { channels_[static_cast<std::size_t>(channel)] = Channel{}; }
    void backend_pause(int channel) override { channels_[static_cast<std::size_t>(channel)].paused = true; }
    void backend_resume(int channel) override { channels_[static_cast<std::size_t>(channel)].paused = false; }
    void backend_set_gain(int, float) override {}
    void backend_advance(float real_dt) override;
    bool backend_finished(int channel) const override;

    std::array<Channel, kMaxSources> channels_{};
    std::vector<float> clip_seconds_;  // index = clip id - 1
};

}  // namespace engine::audio
