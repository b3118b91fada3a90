/*
 * Gives a world one audio device, loads it with the generated clips and advances it by unscaled
 * frame time.
 */
#include "engine/audio/audio_service.hpp"

#include "engine/audio/clip_library.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/world.hpp"

namespace engine {

AudioService::AudioService(World& world, std::unique_ptr<audio::AudioDevice> device)
    : world_(world), device_(std::move(device)) {
    // Must precede the next line, which already uses the device.
    if (!device_) device_ = std::make_unique<audio::NullAudioDevice>();
    // The library is a temporary, destroyed after this statement, so its PCM is only readable
    // during registration.
    device_->add_library(audio::ClipLibrary(device_->output_rate()));
}

AudioService::~AudioService() {
    if (device_) device_->stop_all();
}

std::unique_ptr<AudioService> make_audio_service(World& world, std::unique_ptr<audio::AudioDevice> device) {
    return std::make_unique<AudioService>(world, std::move(device));
}

void AudioService::input(World& world) { device_->update(world.time().unscaled_delta); }

bool AudioService::check_clip(const std::string& name) {
    if (device_->find_clip(name) != audio::kNoClip) return true;
    // insert reports true only for a new name, which limits the log to one line per name.
    if (reported_.insert(name).second) world_.log("audio: no clip called '" + name + "'");
    return false;
}

}  // namespace engine
