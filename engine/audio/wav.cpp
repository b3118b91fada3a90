/*
 * Serialises samples into one in-memory WAV image: a 44-byte header, then the sample data. The
 * helpers append to the same buffer, so the order of calls in encode_wav is the file layout.
 */
#include "engine/audio/wav.hpp"

namespace engine::audio {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
// The array holds four characters and the terminating zero, which is not written.
void tag(std::vector<std::uint8_t>& out, const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
}

}  // namespace

std::vector<std::uint8_t> encode_wav(const Pcm& pcm) {
    const auto data_bytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(pcm.sample_rate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    tag(out, "RIFF");
    // Counts the bytes after this field: 36 more of header plus the data, so 100 samples give 236.
    put32(out, 36 + data_bytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);        // fmt chunk size
    put16(out, 1);         // integer PCM
    put16(out, 1);         // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    tag(out, "data");
    put32(out, data_bytes);
    // WAV samples are little-endian whatever the machine.
    for (std::int16_t s : pcm.samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine::audio
