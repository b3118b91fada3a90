#pragma once
// Owns a world's audio device and its synthesised clips; retires finished sounds once
// per frame in real time (the global pause is the device's and outlives scene loads).
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/core/service.hpp"

namespace engine {

class World;

// The audio of one world.
class AudioService : public Service {
public:
    // Takes the device (SdlAudioDevice::open(...).device, or a NullAudioDevice) and
    // registers every ClipLibrary clip on it at the device's rate.
    AudioService(World& world, std::unique_ptr<audio::AudioDevice> device);
    ~AudioService() override;
    std::string_view service_name() const override { return "audio"; }
    // Advances the device by the real frame delta (sounds play in real time).
    void input(World& world) override;

    audio::AudioDevice& device() { return *device_; }
    // Logs an unknown clip name once per name; true if the clip exists.
    bool check_clip(const std::string& name);

private:
    World& world_;
    std::unique_ptr<audio::AudioDevice> device_;
    std::set<std::string, std::less<>> reported_;
};

// The audio service for a world; a null device gives the headless (silent) one.
std::unique_ptr<AudioService> make_audio_service(World& world, std::unique_ptr<audio::AudioDevice> device);

}  // namespace engine
