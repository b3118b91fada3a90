#pragma once
// The SDL_mixer back end. This folder is the only place that includes SDL's audio
// and SDL_mixer headers; the rest of the engine sees AudioDevice.
//
// Opening: the audio subsystem is initialised and the default output device opened.
// On a machine without sound hardware that fails (ALSA finds no card); the device
// then quits the audio subsystem, switches SDL to its "dummy" driver (the hint
// SDL_AUDIODRIVER=dummy, set with override priority so it also beats an environment
// setting) and initialises again. The dummy driver consumes audio in real time, so
// sources finish as they would with speakers. using_dummy_driver() reports it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"

struct Mix_Chunk;

namespace engine::audio {

// An AudioDevice playing through SDL_mixer. One may be open at a time.
class SdlAudioDevice final : public AudioDevice {
public:
    // The device, or why there is none.
    struct OpenResult {
        std::unique_ptr<SdlAudioDevice> device;
        std::string error;
    };

    // Opens the default output (falling back to the dummy driver, see above) at `frequency` Hz.
    static OpenResult open(int frequency = 44100);

    ~SdlAudioDevice() override;

    std::string_view driver_name() const override { return driver_; }
    // The rate SDL actually opened (it may differ from the one asked for).
    int output_rate() const override { return rate_; }
    // True when the default device failed and SDL's dummy driver is in use.
    bool using_dummy_driver() const { return dummy_; }

private:
    SdlAudioDevice(std::string driver, bool dummy, int rate) : driver_(std::move(driver)), dummy_(dummy), rate_(rate) {}

    void backend_add_clip(ClipId clip, const Pcm& pcm) override;
    bool backend_start(int channel, ClipId clip, float gain, bool loop) override;
    void backend_stop(int channel) override;
    void backend_pause(int channel) override;
    void backend_resume(int channel) override;
    void backend_set_gain(int channel, float gain) override;
    void backend_advance(float) override {}
    bool backend_finished(int channel) const override;

    std::string driver_;
    bool dummy_ = false;
    int rate_ = 0;
    std::vector<Mix_Chunk*> chunks_;  // index = clip id - 1; null if loading failed
};

}  // namespace engine::audio
