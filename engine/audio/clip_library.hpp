#pragma once
// The game's sounds, synthesised at start-up (the game ships no sound files):
// short effects and two loopable music tracks, each under a fixed name.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace engine::audio {

// One generated sound.
struct NamedClip {
    std::string name;
    Pcm pcm;
    bool music = false;  // a loop meant to be played with loop = true
};

// Builds every named clip once; read-only afterwards.
class ClipLibrary {
public:
    // Every clip the library makes, effects first, then the music loops.
    static constexpr std::array<std::string_view, 17> kNames{
        "click", "jump", "hit", "land", "reward", "coin", "whoosh", "countdown", "go",
        "win", "lose", "pop", "bounce", "explosion", "greeting", "music_menu", "music_race"};

    // Synthesises all clips at `sample_rate`, the same bytes every run (about 10 ms of work
    // at 22050 Hz). Pass the device's output_rate(): clips at another rate cost SDL a
    // resampling pass when they are registered.
    explicit ClipLibrary(int sample_rate = 22050);

    // The clip called `name`, or nullptr.
    const Pcm* find(std::string_view name) const;
    // All clips in kNames order.
    const std::vector<NamedClip>& clips() const { return clips_; }
    int sample_rate() const { return sample_rate_; }

private:
    int sample_rate_;
    std::vector<NamedClip> clips_;
};

}  // namespace engine::audio
