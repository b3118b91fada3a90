#pragma once
// The AudioSource component and the global audio pause. Sources play the synthesised
// clips of the ClipLibrary by name through the world's AudioService.
#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/core/component.hpp"

namespace engine {

class World;

// A sound emitter on an object: plays one named clip at a time.
class AudioSource : public Component {
public:
    float volume = 1;          // 0..1
    bool loop = false;
    bool playOnAwake = false;  // play whenever the component is enabled

    // Starts the clip from the beginning (restarting one already playing). While the
    // global pause is on it starts paused and sounds when the pause ends.
    void play();
    // Ends the sound.
    void stop();
    // Holds the sound until play() (which restarts) or unpause().
    void pause();
    void unpause();
    // Sounding now: false when stopped, finished, paused on its own or by the global pause.
    bool is_playing() const;
    // Alive but held by its own pause or the global one.
    bool is_paused() const;
    // The clip the next play() uses (engine/audio/README.md lists the names); loaded as "clip".
    void set_clip(const std::string& name) { clip_ = name; }
    const std::string& clip() const { return clip_; }
    // Also changes a sound already playing.
    void set_volume(float v);
    // The device's id of the sound last started (audio::kNoSource before any).
    audio::SourceId source_id() const { return source_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    template <class R>
    static void reflect(R& r) {
        r.field("clip", &AudioSource::clip_).field("volume", &AudioSource::volume).field("loop", &AudioSource::loop)
         .field("playOnAwake", &AudioSource::playOnAwake)
         .method("play", &AudioSource::play).method("stop", &AudioSource::stop);
    }

private:
    audio::AudioDevice* device() const;
    std::string clip_;
    audio::SourceId source_ = audio::kNoSource;
};

namespace audio {
// The global audio pause: every playing source pauses; a play while paused starts paused.
// Kept across scene loads.
void set_paused(World& w, bool paused);
bool paused(World& w);
}  // namespace audio

}  // namespace engine
