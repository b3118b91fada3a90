/*
 * Forwards a component's sound controls to the world's audio device, remembering just the id of
 * the last sound it started. The service is looked up on every call, and without one the controls
 * do nothing and the queries answer false. A finished sound leaves its id behind, which the device
 * no longer finds.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_service.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

audio::AudioDevice* AudioSource::device() const {
    auto* s = world().service<AudioService>();
    return s ? &s->device() : nullptr;
}

void AudioSource::play() {
    if (!alive()) return;
    auto* service = world().service<AudioService>();
    if (!service) return;  // a world without audio plays nothing
    audio::AudioDevice& d = service->device();
    // Stopping comes before the clip check, so play with an empty or unknown name still silences
    // the previous sound.
    if (source_ != audio::kNoSource) d.stop(source_);
    source_ = audio::kNoSource;
    if (clip_.empty() || !service->check_clip(clip_)) return;
    // May be kNoSource when all slots are taken.
    source_ = d.play(clip_, volume, loop);
}

void AudioSource::stop() {
    if (auto* d = device(); d && source_ != audio::kNoSource) d->stop(source_);
    source_ = audio::kNoSource;
}

void AudioSource::pause() {
    if (auto* d = device(); d && source_ != audio::kNoSource) d->pause(source_);
}

void AudioSource::unpause() {
    if (auto* d = device(); d && source_ != audio::kNoSource) d->unpause(source_);
}

bool AudioSource::is_playing() const {
    auto* d = device();
    return d && source_ != audio::kNoSource && d->is_playing(source_);
}

bool AudioSource::is_paused() const {
    auto* d = device();
    return d && source_ != audio::kNoSource && d->is_paused(source_);
}

void AudioSource::set_volume(float v) {
    // Stored unclamped for the next play; the device clamps its own copy.
    volume = v;
    if (auto* d = device(); d && source_ != audio::kNoSource) d->set_volume(source_, v);
}

void AudioSource::on_enable() {
    if (playOnAwake) play();
}

// A disabled source falls silent, and so does one whose object goes away (scene loads too).
void AudioSource::on_disable() { stop(); }
// If on_disable ran earlier, source_ is already cleared and this does nothing.
void AudioSource::on_destroy() { stop(); }

ENGINE_COMPONENT(AudioSource)

namespace audio {

void set_paused(World& w, bool on) {
    if (auto* s = w.service<AudioService>()) s->device().set_global_pause(on);
}

bool paused(World& w) {
    auto* s = w.service<AudioService>();
    return s && s->device().global_paused();
}

}  // namespace audio

}  // namespace engine
