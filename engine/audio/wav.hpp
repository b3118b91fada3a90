#pragma once
// PCM wrapped in a RIFF/WAVE header in memory, so SDL_mixer can load it and convert
// it to whatever format the opened device uses. Internal to engine_audio.
#include <cstdint>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace engine::audio {

// A complete mono 16-bit WAV file image of `pcm`.
std::vector<std::uint8_t> encode_wav(const Pcm& pcm);

}  // namespace engine::audio
