#pragma once
// Sound playback behind one interface. The state machine (sources, per-source and
// global pause, volumes) lives here, shared by every back end; SdlAudioDevice makes
// sound through SDL_mixer and NullAudioDevice (headless runs) makes none, so both
// answer every query the same way.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace engine::audio {

class ClipLibrary;

// Names a playing sound; 0 is never a live source. Ids are not reused.
using SourceId = std::uint32_t;
inline constexpr SourceId kNoSource = 0;
// Names a registered clip; 0 is no clip.
using ClipId = std::uint32_t;
inline constexpr ClipId kNoClip = 0;

// The audio service: clips, playing sources and the global pause.
class AudioDevice {
public:
    // Sounds that can play at once; a play beyond this is refused.
    static constexpr int kMaxSources = 32;

    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Registers PCM under `name` (a second registration of a name replaces nothing and returns the first id).
    ClipId add_clip(std::string_view name, const Pcm& pcm);
    // Registers every clip of the library.
    void add_library(const ClipLibrary& library);
    // The id of a registered clip, or kNoClip.
    ClipId find_clip(std::string_view name) const;
    // Length of a registered clip in seconds (0 for kNoClip).
    float clip_seconds(ClipId clip) const;

    // Starts a sound at `volume` (0..1, times the master volume). While the global pause
    // is on the source starts paused and begins when the pause ends. Returns kNoSource
    // for an unknown clip or when kMaxSources are already playing.
    SourceId play(ClipId clip, float volume = 1.0f, bool loop = false);
    SourceId play(std::string_view clip, float volume = 1.0f, bool loop = false);
    // Ends a source; its id is dead afterwards. False for a dead id.
    bool stop(SourceId source);
    // Ends every source.
    void stop_all();

    // Holds one source; it stays held through global pause changes until unpause.
    bool pause(SourceId source);
    bool unpause(SourceId source);

    // Alive and making progress: not finished, not stopped, not held by either pause.
    bool is_playing(SourceId source) const;
    // Alive but held by its own pause or the global one.
    bool is_paused(SourceId source) const;
    // Alive at all (playing or paused).
    bool exists(SourceId source) const;
    // Alive and started with loop = true.
    bool is_looping(SourceId source) const;

    // Per-source volume, 0..1 (clamped). False for a dead id.
    bool set_volume(SourceId source, float volume);
    float volume(SourceId source) const;
    // What the source is heard at: its volume times the master volume (0 for a dead id).
    float effective_volume(SourceId source) const;
    // Scales every source, 0..1 (clamped).
    void set_master_volume(float volume);
    float master_volume() const { return master_; }

    // The global audio pause: on, every playing source pauses; off, the sources it held
    // resume (ones paused on their own stay paused). Kept across scene loads.
    void set_global_pause(bool paused);
    bool global_paused() const { return global_paused_; }

    // Once per frame with real (unscaled) seconds: retires sources that have finished.
    void update(float real_dt);

    // Sources alive now.
    int live_sources() const;
    // "null", or SDL's audio driver name ("pulseaudio", "alsa", "dummy", ...).
    virtual std::string_view driver_name() const = 0;
    // The rate the device mixes at; clips made at this rate are registered without resampling.
    virtual int output_rate() const = 0;

protected:
    AudioDevice() = default;

    // Back-end hooks: one channel per source slot, 0 .. kMaxSources - 1. The state
    // machine calls them only in valid orders (start before pause/resume/stop).
    virtual void backend_add_clip(ClipId clip, const Pcm& pcm) = 0;
    virtual bool backend_start(int channel, ClipId clip, float gain, bool loop) = 0;
    virtual void backend_stop(int channel) = 0;
    virtual void backend_pause(int channel) = 0;
    virtual void backend_resume(int channel) = 0;
    virtual void backend_set_gain(int channel, float gain) = 0;
    // Called first in update.
    virtual void backend_advance(float real_dt) = 0;
    // True once a started, non-looping channel has played to its end.
    virtual bool backend_finished(int channel) const = 0;

private:
    struct Source {
        SourceId id = kNoSource;  // kNoSource: slot free
        ClipId clip = kNoClip;
        float volume = 1;
        bool loop = false;
        bool self_paused = false;
        bool started = false;       // handed to the back end (a source played during the global pause is not yet)
        bool backend_paused = false;
    };
    struct ClipEntry {
        std::string name;
        float seconds = 0;
    };

    Source* find(SourceId id);
    const Source* find(SourceId id) const;
    int channel_of(const Source& s) const { return static_cast<int>(&s - sources_.data()); }
    bool held(const Source& s) const { return s.self_paused || global_paused_; }
    float gain(const Source& s) const { return s.volume * master_; }
    // Brings the back end in line with whether the source should be sounding.
    void sync(Source& s);
    void release(Source& s);

    std::array<Source, kMaxSources> sources_{};
    std::vector<ClipEntry> clips_;  // index = id - 1
    SourceId next_id_ = 1;
    float master_ = 1;
    bool global_paused_ = false;
};

}  // namespace engine::audio
