/*
 * Tracks every sound in a fixed table of slots and turns changes of state into back-end calls. A
 * slot's index is its back-end channel, so claiming a free slot in play also picks the channel.
 * Pausing and unpausing only change flags; sync then compares those flags with what the back end
 * was last told and issues the one call that is missing. Slots become free again through release,
 * whether a sound is stopped, has finished or could not be started.
 */
#include "engine/audio/audio_device.hpp"

#include <algorithm>

#include "engine/audio/clip_library.hpp"

namespace engine::audio {

ClipId AudioDevice::add_clip(std::string_view name, const Pcm& pcm) {
    if (ClipId existing = find_clip(name); existing != kNoClip) return existing;
    clips_.push_back({std::string(name), pcm.seconds()});
    // Taken after the push, so the first clip gets id 1 and 0 stays free for kNoClip; lookups
    // subtract 1 to get back to the index.
    const auto id = static_cast<ClipId>(clips_.size());
    backend_add_clip(id, pcm);
    return id;
}

void AudioDevice::add_library(const ClipLibrary& library) {
    for (const NamedClip& clip : library.clips()) add_clip(clip.name, clip.pcm);
}

ClipId AudioDevice::find_clip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return static_cast<ClipId>(i + 1);
    }
    return kNoClip;
}

float AudioDevice::clip_seconds(ClipId clip) const {
    return clip != kNoClip && clip <= clips_.size() ? clips_[clip - 1].seconds : 0.0f;
}

SourceId AudioDevice::play(std::string_view clip, float volume, bool loop) {
    return play(find_clip(clip), volume, loop);
}

SourceId AudioDevice::play(ClipId clip, float volume, bool loop) {
    // An id past the end of clips_ is refused here, before a slot is taken.
    if (clip == kNoClip || clip > clips_.size()) return kNoSource;
    auto slot = std::find_if(sources_.begin(), sources_.end(), [](const Source& s) { return s.id == kNoSource; });
    if (slot == sources_.end()) return kNoSource;
    Source& s = *slot;
    s = Source{};
    // Ids keep counting while slots are reused, so an old handle does not match the new sound in
    // the same slot.
    s.id = next_id_++;
    s.clip = clip;
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    s.loop = loop;
    sync(s);
    // Not started is normal under the global pause, where the start is deferred; only an unheld
    // source that failed to start gives its slot back.
    if (!s.started && !held(s)) {
        // The back end refused (no free mixer channel, a failed chunk).
        s = Source{};
        return kNoSource;
    }
    return s.id;
}

void AudioDevice::sync(Source& s) {
    const int channel = channel_of(s);
    if (held(s)) {
        // A held source that never started needs no call: it stays unstarted until a later sync
        // finds it unheld.
        if (s.started && !s.backend_paused) {
            backend_pause(channel);
            s.backend_paused = true;
        }
        return;
    }
    if (!s.started) {
        s.started = backend_start(channel, s.clip, gain(s), s.loop);
        s.backend_paused = false;
    } else if (s.backend_paused) {
        backend_resume(channel);
        s.backend_paused = false;
    }
}

void AudioDevice::release(Source& s) {
    // The channel is stopped before the slot is cleared, because clearing also wipes the started
    // flag.
    if (s.started) backend_stop(channel_of(s));
    s = Source{};
}

bool AudioDevice::stop(SourceId source) {
    Source* s = find(source);
    if (!s) return false;
    release(*s);
    return true;
}

void AudioDevice::stop_all() {
    for (Source& s : sources_) {
        if (s.id != kNoSource) release(s);
    }
}

bool AudioDevice::pause(SourceId source) {
    Source* s = find(source);
    if (!s) return false;
    s->self_paused = true;
    sync(*s);
    return true;
}

bool AudioDevice::unpause(SourceId source) {
    Source* s = find(source);
    if (!s) return false;
    s->self_paused = false;
    sync(*s);
    if (!s->started && !held(*s)) release(*s);  // the back end could not start it after all
    return true;
}

bool AudioDevice::is_playing(SourceId source) const {
    const Source* s = find(source);
    return s && !held(*s);
}

bool AudioDevice::is_paused(SourceId source) const {
    const Source* s = find(source);
    return s && held(*s);
}

bool AudioDevice::exists(SourceId source) const { return find(source) != nullptr; }

bool AudioDevice::is_looping(SourceId source) const {
    const Source* s = find(source);
    return s && s->loop;
}

bool AudioDevice::set_volume(SourceId source, float volume) {
    Source* s = find(source);
    if (!s) return false;
    s->volume = std::clamp(volume, 0.0f, 1.0f);
    // An unstarted source just stores the volume; sync passes the gain when it starts. Volume 0.5
    // under master 0.5 gives 0.25.
    if (s->started) backend_set_gain(channel_of(*s), gain(*s));
    return true;
}

float AudioDevice::volume(SourceId source) const {
    const Source* s = find(source);
    return s ? s->volume : 0.0f;
}

float AudioDevice::effective_volume(SourceId source) const {
    const Source* s = find(source);
    return s ? gain(*s) : 0.0f;
}

void AudioDevice::set_master_volume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (Source& s : sources_) {
        if (s.id != kNoSource && s.started) backend_set_gain(channel_of(s), gain(s));
    }
}

void AudioDevice::set_global_pause(bool paused) {
    global_paused_ = paused;
    for (Source& s : sources_) {
        if (s.id == kNoSource) continue;
        sync(s);
        // A start deferred by the pause can be refused now, and keeping the slot would leave a
        // silent source that counts as playing.
        if (!s.started && !held(s)) release(s);
    }
}

void AudioDevice::update(float real_dt) {
    // The back end moves first, so a sound ending within this frame frees its slot in the same
    // call. Negative deltas count as 0.
    backend_advance(real_dt > 0 ? real_dt : 0.0f);
    for (Source& s : sources_) {
        if (s.id != kNoSource && s.started && !s.loop && backend_finished(channel_of(s))) release(s);
    }
}

int AudioDevice::live_sources() const {
    return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](const Source& s) { return s.id != kNoSource; }));
}

AudioDevice::Source* AudioDevice::find(SourceId id) {
    return const_cast<Source*>(static_cast<const AudioDevice*>(this)->find(id));
}

const AudioDevice::Source* AudioDevice::find(SourceId id) const {
    // Free slots carry id 0, so without this test a search for kNoSource would return one of them.
    if (id == kNoSource) return nullptr;
    for (const Source& s : sources_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

}  // namespace engine::audio
