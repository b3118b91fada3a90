#pragma once
// Sound data as the engine keeps it: mono 16-bit samples at one rate.
#include <cstdint>
#include <vector>

namespace engine::audio {

// Mono signed 16-bit PCM.
struct Pcm {
    int sample_rate = 22050;
    std::vector<std::int16_t> samples;

    float seconds() const {
        return sample_rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sample_rate) : 0.0f;
    }
};

}  // namespace engine::audio
