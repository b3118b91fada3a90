/*
 * Renders notes one at a time into a float buffer and converts the sum to 16-bit samples. Each
 * add() fills a scratch buffer with noise or with oscillator phase that is then shaped into a
 * wave, filters it if asked, and sums it into the mix scaled by gain and envelope. Levels may pass
 * 1.0 while notes accumulate, because to_pcm() rescales the whole buffer. The noise state carries
 * over from note to note, so the order of add() calls changes the noise samples.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>

namespace engine::audio::synth {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// An ADSR envelope laid out in samples; level(i) costs a few compares and one multiply.
class EnvelopeShape {
public:
    // Attack, decay and release each last at least one sample, which keeps the divisions finite.
    // At 22050 Hz an attack of 0.005 s spans 110.25 samples.
    EnvelopeShape(const Envelope& e, float hold_seconds, float rate)
        : attack_(std::max(1.0f, e.attack * rate)),
          decay_end_(attack_ + std::max(1.0f, e.decay * rate)),
          hold_(hold_seconds * rate),
          inv_attack_(1.0f / attack_),
          decay_slope_((1.0f - e.sustain) / (decay_end_ - attack_)),
          inv_release_(1.0f / std::max(1.0f, e.release * rate)),
          sustain_(e.sustain) {
        // The release fades from the level reached when the hold ends, not from sustain, so short
        // notes do not jump: one held for half its attack fades from 0.5.
        at_hold_ = held_level(hold_);
    }

    float level(float i) const {
        if (i < hold_) return held_level(i);
        const float r = (i - hold_) * inv_release_;
        return r >= 1.0f ? 0.0f : at_hold_ * (1.0f - r);
    }

private:
    float held_level(float i) const {
        if (i < attack_) return i * inv_attack_;
        if (i < decay_end_) return 1.0f - decay_slope_ * (i - attack_);
        return sustain_;
    }

    // Declaration order matters: decay_end_ and inv_attack_ are computed from attack_, and
    // decay_slope_ from attack_ and decay_end_.
    float attack_, decay_end_, hold_, inv_attack_, decay_slope_, inv_release_, sustain_;
    float at_hold_ = 0;
};

// sin(2 pi p) for p in [0, 1): a parabola refined once, within 0.1% of the true
// curve, several times cheaper than std::sin for the many sine notes.
float sine_turns(float p) {
    // Folds the phase into [-0.5, 0.5), where the parabola is odd around zero. For p = 0.25, y = 2
    // - 1 = 1 and the refinement leaves it at 1.
    const float x = p < 0.5f ? p : p - 1.0f;
    const float y = 8.0f * x - 16.0f * x * std::fabs(x);
    return y * (0.775f + 0.225f * std::fabs(y));
}

}  // namespace

Mix::Mix(int sample_rate, float seconds, bool wrap)
    : rate_(sample_rate), wrap_(wrap), data_(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sample_rate))), 0.0f) {}

void Mix::add(const Note& n) {
    if (data_.empty()) return;
    const float rate = static_cast<float>(rate_);
    const float inv_rate = 1.0f / rate;
    const long first = std::lround(n.start * rate);
    const long count = static_cast<long>(std::ceil((n.length + n.env.release) * rate));
    if (count <= 0) return;
    // At least one sample, because the sweep and the moving cutoff both divide by it.
    const long hold = std::max(1L, static_cast<long>(n.length * rate));
    // Rendered in passes over a scratch buffer (phase, wave, filter, envelope) so each
    // loop is short and branch-free in its inner body.
    scratch_.resize(static_cast<std::size_t>(count));
    float* out = scratch_.data();

    if (n.wave == Wave::Noise) {
        std::uint32_t state = noise_state_;
        for (long i = 0; i < count; ++i) {
            // xorshift32: cheap, and the same every run.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            out[i] = static_cast<float>(state) * (1.0f / 2147483648.0f) - 1.0f;
        }
        noise_state_ = state;
    } else {
        // Sweeps step the pitch by one multiplication per sample, exponential in time.
        const bool sweep = n.freq_end > 0 && n.freq_end != n.freq;
        // The ratio that, applied once per held sample, multiplies up to freq_end / freq: 440 to
        // 880 Hz over 100 samples gives about 1.00696.
        const float step = sweep ? std::pow(n.freq_end / n.freq, 1.0f / static_cast<float>(hold)) : 1.0f;
        const bool vibrato = n.vibrato_depth > 0;
        float base = n.freq;
        float phase = 0;
        for (long i = 0; i < count; ++i) {
            float f = base;
            // Vibrato scales a copy of the pitch, so the wobble does not build up in the sweep's
            // base.
            if (vibrato) f *= 1.0f + n.vibrato_depth * std::sin(kTwoPi * n.vibrato_hz * static_cast<float>(i) * inv_rate);
            phase += f * inv_rate;
            if (phase >= 1.0f) phase -= std::floor(phase);
            out[i] = phase;
            // The sweep stops with the hold; the release keeps the final pitch.
            if (i < hold) base *= step;
        }
        switch (n.wave) {
            case Wave::Sine:
                for (long i = 0; i < count; ++i) out[i] = sine_turns(out[i]);
                break;
            case Wave::Square:
                for (long i = 0; i < count; ++i) out[i] = out[i] < n.duty ? 1.0f : -1.0f;
                break;
            case Wave::Triangle:
                for (long i = 0; i < count; ++i) out[i] = 4.0f * std::fabs(out[i] - 0.5f) - 1.0f;
                break;
            case Wave::Saw:
                for (long i = 0; i < count; ++i) out[i] = 2.0f * out[i] - 1.0f;
                break;
            case Wave::Noise:
                break;
        }
    }

    if (n.lowpass > 0) {
        // One-pole low-pass; a moving cutoff is updated every 32 samples.
        const float from = n.lowpass, to = n.lowpass_end > 0 ? n.lowpass_end : n.lowpass;
        float y = 0;
        for (long block = 0; block < count; block += 32) {
            // The cutoff moves linearly and reaches its end value with the hold; the clamp keeps
            // it there through the release.
            const float k = std::min(static_cast<float>(block) / static_cast<float>(hold), 1.0f);
            const float a = 1.0f - std::exp(-kTwoPi * (from + (to - from) * k) * inv_rate);
            const long block_end = std::min(count, block + 32);
            for (long i = block; i < block_end; ++i) {
                y += a * (out[i] - y);
                out[i] = y;
            }
        }
    }

    const EnvelopeShape envelope(n.env, n.length, rate);
    const long size = static_cast<long>(data_.size());
    long at = first;
    for (long i = 0; i < count; ++i, ++at) {
        if (at >= size) {
            if (!wrap_) break;
            // In a 1000-sample loop, a tail reaching index 1000 lands on index 0 and adds to what
            // is already there.
            at -= size;
        }
        // A note starting before time zero loses its first samples, but its envelope still runs
        // from its own start.
        if (at < 0) continue;
        data_[static_cast<std::size_t>(at)] += out[i] * n.gain * envelope.level(static_cast<float>(i));
    }
}

std::vector<std::int16_t> Mix::to_pcm(float peak) const {
    float loudest = 0;
    for (float s : data_) loudest = std::max(loudest, std::fabs(s));
    // Raises quiet mixes as well as lowering loud ones; a silent buffer gets scale 0 instead of a
    // division by zero. With peak 0.5 and loudest 2.0, the loudest sample becomes 16384.
    const float scale = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
    std::vector<std::int16_t> out(data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) {
        float v = std::clamp(data_[i] * scale, -32767.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

// Twelve steps double the frequency, so note 81 gives 880 Hz.
float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

}  // namespace engine::audio::synth
