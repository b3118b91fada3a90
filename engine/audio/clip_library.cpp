/*
 * Synthesises the whole set of named sounds in the constructor, from code instead of sound files.
 * Small builders place notes, sweeps and noise at times in seconds on a Mix, which is then
 * converted to PCM at the library's sample rate. Effects share one path through a table of name,
 * duration and builder, while the two music loops create their own wrapping mixes. Lookups
 * afterwards only search the finished list.
 */
#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <functional>

#include "engine/audio/synth.hpp"

namespace engine::audio {
namespace {

using synth::Envelope;
using synth::midi;
using synth::Mix;
using synth::Note;
using synth::Wave;

// MIDI numbers of the notes the tunes use.
enum : int { C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
             // Twelve numbers make an octave, so C4 is C3 + 12. The tunes rely on this for shifts,
             // such as A3 - 12 = 45 for a lower A.
             C4 = 60, D4 = 62, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, A4 = 69, B4 = 71,
             C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83,
             C6 = 84, E6 = 88, G6 = 91 };

// Peak levels given to to_pcm: one for all effects, a lower one for both loops.
constexpr float kEffectPeak = 0.85f;
constexpr float kMusicPeak = 0.6f;  // music sits under the effects

// Sets the fields common to all notes and leaves the rest at Note's defaults; builders adjust
// duty, vibrato or lowpass on the returned copy before adding it.
Note tone(float start, float length, float freq, Wave wave, float gain, Envelope env) {
    Note n;
    n.start = start;
    n.length = length;
    n.freq = freq;
    n.wave = wave;
    n.gain = gain;
    n.env = env;
    return n;
}

Note sweep(float start, float length, float from, float to, Wave wave, float gain, Envelope env) {
    Note n = tone(start, length, from, wave, gain, env);
    n.freq_end = to;
    return n;
}

// Takes a pair of lowpass cutoffs where the other helpers take frequencies; hit goes from 4000 to
// 600, for example.
Note noise(float start, float length, float gain, float cutoff, float cutoff_end, Envelope env) {
    Note n = tone(start, length, 1, Wave::Noise, gain, env);
    n.lowpass = cutoff;
    n.lowpass_end = cutoff_end;
    return n;
}

// Envelopes by feel.
constexpr Envelope kTick{0.001f, 0.02f, 0.0f, 0.005f};
constexpr Envelope kBlip{0.003f, 0.04f, 0.6f, 0.06f};
constexpr Envelope kPluck{0.004f, 0.12f, 0.35f, 0.08f};
constexpr Envelope kThump{0.002f, 0.08f, 0.3f, 0.06f};
constexpr Envelope kPad{0.02f, 0.1f, 0.8f, 0.15f};

// Runs the builder once on a fresh mix of the given duration. The mix is local, so a builder must
// not keep the reference.
std::vector<std::int16_t> effect(int rate, float seconds, const std::function<void(Mix&)>& build) {
    Mix mix(rate, seconds);
    build(mix);
    return mix.to_pcm(kEffectPeak);
}

// --- effects -------------------------------------------------------------------------

void click(Mix& m) {
    m.add(tone(0, 0.012f, 2000, Wave::Square, 0.5f, kTick));
    m.add(noise(0, 0.01f, 0.3f, 6000, 0, kTick));
}

void jump(Mix& m) {
    Note n = sweep(0, 0.18f, 320, 880, Wave::Square, 0.45f, {0.005f, 0.05f, 0.7f, 0.07f});
    n.duty = 0.25f;
    m.add(n);
}

void hit(Mix& m) {
    m.add(noise(0, 0.06f, 0.8f, 4000, 600, {0.001f, 0.05f, 0.3f, 0.1f}));
    m.add(sweep(0, 0.1f, 180, 60, Wave::Sine, 0.9f, kThump));
}

void land(Mix& m) {
    m.add(sweep(0, 0.08f, 130, 45, Wave::Sine, 1.0f, kThump));
    m.add(noise(0, 0.04f, 0.35f, 900, 300, kThump));
}

void reward(Mix& m) {
    const int notes[] = {C5, E5, G5, C6};
    // Notes start at 0, 0.07, 0.14 and 0.21 s, each lasting 0.07 s, so the run ends at 0.28 s,
    // exactly where the two long notes below come in. Changing the step means moving them too.
    for (int i = 0; i < 4; ++i) m.add(tone(0.07f * static_cast<float>(i), 0.07f, midi(notes[i]), Wave::Triangle, 0.5f, kBlip));
    Note sparkle = tone(0.28f, 0.3f, midi(E6), Wave::Triangle, 0.35f, {0.005f, 0.1f, 0.5f, 0.2f});
    sparkle.vibrato_hz = 7;
    sparkle.vibrato_depth = 0.01f;
    m.add(sparkle);
    m.add(tone(0.28f, 0.3f, midi(C6), Wave::Sine, 0.3f, {0.005f, 0.1f, 0.5f, 0.2f}));
}

void coin(Mix& m) {
    m.add(tone(0, 0.07f, midi(B5), Wave::Square, 0.3f, {0.002f, 0.02f, 0.9f, 0.01f}));
    // Starts at 0.07 s, when the first note's length is over.
    m.add(tone(0.07f, 0.22f, midi(E6), Wave::Square, 0.3f, {0.002f, 0.05f, 0.6f, 0.1f}));
}

void whoosh(Mix& m) { m.add(noise(0, 0.2f, 1.0f, 300, 3500, {0.15f, 0.05f, 0.8f, 0.2f})); }

void countdown(Mix& m) {
    m.add(tone(0, 0.16f, midi(A4), Wave::Square, 0.3f, kBlip));
    // The same note an octave up (81 against 69), layered at the same time.
    m.add(tone(0, 0.16f, midi(A5), Wave::Sine, 0.3f, kBlip));
}

void go(Mix& m) {
    m.add(tone(0, 0.45f, midi(A5), Wave::Square, 0.25f, {0.003f, 0.08f, 0.7f, 0.15f}));
    m.add(tone(0, 0.45f, midi(E6), Wave::Sine, 0.3f, {0.003f, 0.08f, 0.7f, 0.15f}));
}

void win(Mix& m) {
    const int fanfare[] = {G4, C5, E5, G5};
    for (int i = 0; i < 4; ++i)
        m.add(tone(0.12f * static_cast<float>(i), 0.1f, midi(fanfare[i]), Wave::Square, 0.22f, kPluck));
    // The fanfare's last note starts at 0.36 s and lasts 0.1 s, leaving a short gap before this
    // chord at 0.5 s. All four chord notes start together.
    for (int note : {C5, E5, G5, C6}) {
        Note chord = tone(0.5f, 0.6f, midi(note), Wave::Triangle, 0.3f, {0.01f, 0.15f, 0.7f, 0.3f});
        chord.vibrato_hz = 6;
        chord.vibrato_depth = 0.006f;
        m.add(chord);
    }
}

void lose(Mix& m) {
    const int fall[] = {G4, Fs4, F4};
    for (int i = 0; i < 3; ++i)
        m.add(tone(0.28f * static_cast<float>(i), 0.24f, midi(fall[i]), Wave::Saw, 0.25f, {0.02f, 0.05f, 0.8f, 0.06f}));
    // Continues the fall: three notes 0.28 s apart put the fourth at 0.84 s. It is one semitone
    // below F4 and then slides down a further 3 percent.
    Note last = sweep(0.84f, 0.6f, midi(E4), midi(E4) * 0.97f, Wave::Saw, 0.25f, {0.02f, 0.1f, 0.8f, 0.25f});
    last.vibrato_hz = 5;
    last.vibrato_depth = 0.02f;
    last.lowpass = 1800;
    m.add(last);
}

void pop(Mix& m) { m.add(sweep(0, 0.04f, 400, 1400, Wave::Sine, 0.9f, {0.001f, 0.03f, 0.2f, 0.02f})); }

void bounce(Mix& m) {
    Note n = sweep(0, 0.16f, 200, 600, Wave::Triangle, 0.8f, {0.003f, 0.06f, 0.6f, 0.08f});
    n.vibrato_hz = 18;
    n.vibrato_depth = 0.05f;
    m.add(n);
}

void explosion(Mix& m) {
    m.add(noise(0, 0.35f, 1.0f, 2500, 150, {0.003f, 0.2f, 0.5f, 0.5f}));
    m.add(sweep(0, 0.4f, 70, 30, Wave::Sine, 0.9f, {0.003f, 0.2f, 0.5f, 0.4f}));
}

void greeting(Mix& m) {
    const int hello[] = {E5, G5, C6};
    const float at[] = {0, 0.12f, 0.24f};
    for (int i = 0; i < 3; ++i) {
        // The last note is held for 0.3 s, the first two for 0.1 s; the quieter square voice below
        // doubles each one an octave lower.
        m.add(tone(at[i], i == 2 ? 0.3f : 0.1f, midi(hello[i]), Wave::Triangle, 0.45f, kBlip));
        m.add(tone(at[i], i == 2 ? 0.3f : 0.1f, midi(hello[i] - 12), Wave::Square, 0.12f, kBlip));
    }
}

// --- music ---------------------------------------------------------------------------

// A bar of a loop: chord root for the bass, and the three chord tones above it.
struct Chord {
    // Both fields hold MIDI numbers, turned into frequencies by midi() when the notes are added.
    int root;
    int tones[3];
};

// Calm: 120 bpm, four bars of C - Am - F - G, plucked arpeggios over a soft bass.
std::vector<std::int16_t> music_menu(int rate) {
    // 60 s / 120 beats = 0.5 s, so 16 beats make an 8 s loop.
    constexpr float beat = 0.5f;
    const Chord bars[] = {{C3, {C5, E5, G5}}, {A3 - 12, {A4, C5, E5}}, {F3, {F4, A4, C5}}, {G3, {G4, B4, D5}}};
    Mix m(rate, 16 * beat, /*wrap=*/true);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = bars[bar];
        // Bars are four beats long: bar 2 starts at 2 * 4 * 0.5 = 4 s.
        const float t0 = static_cast<float>(bar) * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            m.add(tone(t0 + static_cast<float>(b) * beat, beat * 0.8f, midi(c.root), Wave::Triangle, 0.5f, kPluck));
        }
        // Eighth-note arpeggio up and down the chord.
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
        // Eight steps of 0.25 s fill the 2 s bar; pattern picks an index into the three chord
        // tones.
        for (int e = 0; e < 8; ++e) {
            m.add(tone(t0 + static_cast<float>(e) * beat / 2, beat * 0.35f, midi(c.tones[pattern[e]]), Wave::Square,
                       0.12f, kPluck));
        }
        // One long note under the bar: the first chord tone an octave down, lasting 1.8 s of the 2
        // s.
        m.add(tone(t0, 4 * beat * 0.9f, midi(c.tones[0] - 12), Wave::Sine, 0.15f, kPad));
        // Short noise ticks half a beat after each beat, at 0.25, 0.75, 1.25 and 1.75 s into the
        // bar.
        for (int b = 0; b < 4; ++b) m.add(noise(t0 + (static_cast<float>(b) + 0.5f) * beat, 0.02f, 0.08f, 7000, 0, kTick));
    }
    // A little tune on top in the last two bars, so the loop has a shape.
    const int tune[] = {E5, G5, A5, G5, F5, E5, D5, B4};
    // Begins at beat 8, which is 4 s, and plays one note per beat, so its eight notes fill bars 2
    // and 3.
    for (int i = 0; i < 8; ++i)
        m.add(tone(8 * beat + static_cast<float>(i) * beat, beat * 0.7f, midi(tune[i]), Wave::Triangle, 0.25f, kBlip));
    return m.to_pcm(kMusicPeak);
}

// Driving: 150 bpm, four bars of Am - F - C - G with kick, snare, hats and a bouncing bass.
std::vector<std::int16_t> music_race(int rate) {
    // 60 s / 150 beats = 0.4 s, giving a 6.4 s loop.
    constexpr float beat = 0.4f;
    // The C bar lists G4 first, so tones[0] is not always the chord's root; the bass must use
    // root.
    const Chord bars[] = {{A3 - 12, {A4, C5, E5}}, {F3 - 12, {F4, A4, C5}}, {C3, {G4, C5, E5}}, {G3 - 12, {G4, B4, D5}}};
    // One note per beat, four per bar; the length must stay at 16 to match the index bar * 4 + q
    // below.
    const int lead[] = {E5, E5, D5, C5, D5, E5, G5, E5, C5, C5, D5, E5, D5, C5, B4, D5};
    Mix m(rate, 16 * beat, /*wrap=*/true);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = bars[bar];
        const float t0 = static_cast<float>(bar) * 4 * beat;
        for (int e = 0; e < 8; ++e) {
            // Eighths are 0.2 s apart. Even ones play the bass root, odd ones the note 12
            // semitones above.
            const float t = t0 + static_cast<float>(e) * beat / 2;
            // Octave-jumping eighth bass.
            Note bass = tone(t, beat * 0.35f, midi(c.root + (e % 2 ? 12 : 0)), Wave::Square, 0.18f, kPluck);
            bass.duty = 0.3f;
            bass.lowpass = 1200;
            m.add(bass);
            // A quarter beat is 0.1 s, which puts the tick midway between two bass notes.
            m.add(noise(t + beat / 4, 0.015f, 0.06f, 8000, 0, kTick));  // off-beat hat
        }
        for (int b = 0; b < 4; ++b) {
            const float t = t0 + static_cast<float>(b) * beat;
            m.add(sweep(t, 0.07f, 150, 45, Wave::Sine, 0.8f, kThump));                      // kick
            // Beats count from 0, so this falls on the second and fourth beat of the bar.
            if (b % 2 == 1) m.add(noise(t, 0.05f, 0.35f, 5000, 1500, {0.001f, 0.05f, 0.2f, 0.06f}));  // snare
            // Stabbed chord on the off-beats.
            for (int tone_index = 0; tone_index < 3; ++tone_index)
                m.add(tone(t + beat / 2, beat * 0.2f, midi(c.tones[tone_index]), Wave::Triangle, 0.07f, kPluck));
        }
        for (int q = 0; q < 4; ++q) {
            // Bar 2, beat 1 reads lead[9], a C5.
            const int note = lead[bar * 4 + q];
            m.add(tone(t0 + static_cast<float>(q) * beat, beat * 0.75f, midi(note), Wave::Square, 0.09f, kBlip));
        }
    }
    return m.to_pcm(kMusicPeak);
}

}  // namespace

// Rates under 8000 are raised to 8000. Everything below uses the adjusted value, so the rate
// stored in each Pcm matches the one its samples were made at.
ClipLibrary::ClipLibrary(int sample_rate) : sample_rate_(std::max(8000, sample_rate)) {
    const int r = sample_rate_;
    struct Effect {
        std::string_view name;
        float seconds;
        void (*build)(Mix&);
    };
    // Each duration covers the builder's latest start + length + fourth envelope value. For win
    // that is 0.5 + 0.6 + 0.3 = 1.4 s, inside 1.45 s. Check the row here after lengthening a note
    // or its envelope.
    const Effect effects[] = {
        {"click", 0.03f, &click},     {"jump", 0.26f, &jump},           {"hit", 0.22f, &hit},
        {"land", 0.16f, &land},       {"reward", 0.8f, &reward},        {"coin", 0.4f, &coin},
        {"whoosh", 0.42f, &whoosh},   {"countdown", 0.24f, &countdown}, {"go", 0.62f, &go},
        {"win", 1.45f, &win},         {"lose", 1.75f, &lose},           {"pop", 0.07f, &pop},
        {"bounce", 0.25f, &bounce},   {"explosion", 0.9f, &explosion}, {"greeting", 0.7f, &greeting},
    };
    for (const Effect& e : effects) {
        NamedClip clip{std::string(e.name), Pcm{r, effect(r, e.seconds, e.build)}, false};
        clips_.push_back(std::move(clip));
    }
    // The last field is true for the two loops and false for every effect.
    clips_.push_back({"music_menu", Pcm{r, music_menu(r)}, true});
    clips_.push_back({"music_race", Pcm{r, music_race(r)}, true});
}

// The result points into clips_, so it must not outlive the library; an unknown name gives null.
const Pcm* ClipLibrary::find(std::string_view name) const {
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](const NamedClip& c) { return c.name == name; });
    return it == clips_.end() ? nullptr : &it->pcm;
}

}  // namespace engine::audio
