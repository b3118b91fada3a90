#pragma once
// Small synthesiser the clip library builds its sounds with: oscillators with
// pitch sweeps, ADSR envelopes, low-passed noise, mixed into a float buffer.
// Internal to engine_audio.
#include <cstdint>
#include <vector>

namespace engine::audio::synth {

enum class Wave : unsigned char { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain as a level of the peak.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// One sound event in a buffer.
struct Note {
    float start = 0;         // seconds
    float length = 0.1f;     // seconds held before the release
    float freq = 440;        // Hz at the start
    float freq_end = 0;      // Hz at the end of the hold (0: no sweep); swept exponentially
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    Envelope env;
    float duty = 0.5f;       // square waves: fraction of the period spent high
    float vibrato_hz = 0;    // pitch wobble rate ...
    float vibrato_depth = 0; // ... and depth as a fraction of the pitch
    float lowpass = 0;       // one-pole low-pass cutoff in Hz at the start (0: none)
    float lowpass_end = 0;   // cutoff at the end of the hold (0: same as lowpass)
};

// A float mono mix being built.
class Mix {
public:
    // `wrap`: sound past the end folds back to the start, so the buffer loops seamlessly.
    Mix(int sample_rate, float seconds, bool wrap = false);

    void add(const Note& note);
    // Converts to 16-bit, scaled so the loudest sample reaches `peak` of full scale.
    std::vector<std::int16_t> to_pcm(float peak) const;

    int sample_rate() const { return rate_; }
    std::size_t size() const { return data_.size(); }

private:
    int rate_;
    bool wrap_;
    std::vector<float> data_;
    std::vector<float> scratch_;  // one note's samples while it is rendered
    std::uint32_t noise_state_ = 0x9e3779b9u;  // fixed seed: every run builds the same sounds
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midi(int note);

}  // namespace engine::audio::synth
