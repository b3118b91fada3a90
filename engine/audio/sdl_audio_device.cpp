#include "engine/audio/sdl_audio_device.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/wav.hpp"

namespace engine::audio {
namespace {

// SDL_mixer keeps one global device.
bool g_open = false;

constexpr int kChunkSamples = 1024;  // about 23 ms at 44.1 kHz: low latency for effects

// Initialises the audio subsystem and opens the default output; on failure leaves
// the subsystem shut and returns SDL's reason.
bool try_open(int frequency, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, kChunkSamples) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int to_mixer_volume(float gain) { return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

}  // namespace

SdlAudioDevice::OpenResult SdlAudioDevice::open(int frequency) {
    OpenResult result;
    if (g_open) {
        result.error = "an SDL audio device is already open";
        return result;
    }
    std::string first_error;
    bool dummy = false;
    if (!try_open(frequency, first_error)) {
        // No usable sound hardware: restart the subsystem on the dummy driver.
        for (int i = 0; i < 8 && SDL_WasInit(SDL_INIT_AUDIO); ++i) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string second_error;
        if (!try_open(frequency, second_error)) {
            result.error = "audio: default device failed (" + first_error + "), dummy driver failed (" + second_error + ")";
            return result;
        }
        dummy = true;
    }
    Mix_AllocateChannels(kMaxSources);
    int rate = frequency, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    result.device.reset(new SdlAudioDevice(driver ? driver : "unknown", dummy, rate));
    g_open = true;
    return result;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

void SdlAudioDevice::backend_add_clip(ClipId clip, const Pcm& pcm) {
    if (chunks_.size() < clip) chunks_.resize(clip, nullptr);
    std::vector<std::uint8_t> wav = encode_wav(pcm);
    // Mix_LoadWAV_RW converts to the device's rate and format and copies the data.
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    chunks_[clip - 1] = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunks_[clip - 1]) SDL_Log("audio: clip %u could not be loaded: %s", clip, Mix_GetError());
}

bool SdlAudioDevice::backend_start(int channel, ClipId clip, float gain, bool loop) {
    Mix_Chunk* chunk = clip <= chunks_.size() ? chunks_[clip - 1] : nullptr;
    if (!chunk) return false;
    Mix_Volume(channel, to_mixer_volume(gain));
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void SdlAudioDevice::backend_stop(int channel) { Mix_HaltChannel(channel); }
void SdlAudioDevice::backend_pause(int channel) { Mix_Pause(channel); }
void SdlAudioDevice::backend_resume(int channel) { Mix_Resume(channel); }
void SdlAudioDevice::backend_set_gain(int channel, float gain) { Mix_Volume(channel, to_mixer_volume(gain)); }

// Paused channels count as playing for Mix_Playing, so a held source never looks finished.
bool SdlAudioDevice::backend_finished(int channel) const { return Mix_Playing(channel) == 0; }

}  // namespace engine::audio
