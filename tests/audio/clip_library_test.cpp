/*
 * Checks the generated clips as raw samples: names, lengths, loudness, quiet ends, loop seams and
 * repeatability, then the byte layout that encode_wav gives a clip. The clip tests share one
 * library built on first use, and a second one is built only where two builds or another sample
 * rate are compared. Nothing here opens an audio device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/wav.hpp"

namespace engine::audio {
namespace {

// Returned as const, so no test can change what the next one sees.
const ClipLibrary& library() {
    static const ClipLibrary lib;  // built once for all tests here
    return lib;
}

// Largest distance from zero in either direction. Widening to int lets -32768 give 32768, which 16
// bits cannot hold; a clip with no samples gives 0.
int peak(const Pcm& pcm) {
    int p = 0;
    for (auto s : pcm.samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

TEST(audio_ClipLibrary, MakesEveryNamedClip) {
    const auto& clips = library().clips();
    // Stops the test on a mismatch, since the loop indexes kNames by clip position.
    ASSERT_EQ(clips.size(), ClipLibrary::kNames.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const NamedClip& c = clips[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, ClipLibrary::kNames[i]);
        // Compares addresses: find must return the stored clip itself, not an equal copy.
        EXPECT_EQ(library().find(c.name), &c.pcm);
        EXPECT_EQ(c.pcm.sample_rate, 22050);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(c.music, c.name.rfind("music_", 0) == 0);
        if (c.music) {
            EXPECT_GE(c.pcm.seconds(), 3.0f);
            EXPECT_LE(c.pcm.seconds(), 10.0f);
        } else {
            EXPECT_GE(c.pcm.seconds(), 0.02f);
            EXPECT_LE(c.pcm.seconds(), 2.0f);
        }
        // Normalised: clearly audible, never clipped.
        EXPECT_GT(peak(c.pcm), 32767 / 2);
        // The limit truncates to 28179, and the lower bound above is 16383.
        EXPECT_LE(peak(c.pcm), static_cast<int>(0.86f * 32767));
    }
    EXPECT_EQ(library().find("missing"), nullptr);
}

TEST(audio_ClipLibrary, EffectsStartAndEndWithoutAClick) {
    // A sound cut off mid-note (a release longer than the buffer) ends in a pop.
    for (const NamedClip& c : library().clips()) {
        if (c.music) continue;
        SCOPED_TRACE(c.name);
        // The bound is 655, about 2% of full scale.
        EXPECT_LT(std::abs(static_cast<int>(c.pcm.samples.front())), 32767 / 50);
        EXPECT_LT(std::abs(static_cast<int>(c.pcm.samples.back())), 32767 / 50);
    }
}

TEST(audio_ClipLibrary, MusicLoopsAreWholeBarsAndJoinSmoothly) {
    const Pcm* menu = library().find("music_menu");
    const Pcm* race = library().find("music_race");
    ASSERT_TRUE(menu && race);
    EXPECT_EQ(menu->samples.size(), 8u * 22050u) << "16 beats at 120 bpm";
    // 16 beats x 60 / 150 is 6.4 s, or 141120 samples. Adding 0.5 rounds before the cast
    // truncates, so a product slightly below the whole number does not lose a sample.
    EXPECT_EQ(race->samples.size(), static_cast<std::size_t>(6.4 * 22050 + 0.5)) << "16 beats at 150 bpm";
    for (const Pcm* pcm : {menu, race}) {
        // Notes ringing past the end fold back to the start, so the seam is no bigger a
        // step than the music takes anywhere else.
        int largest_step = 0;
        for (std::size_t i = 1; i < pcm->samples.size(); ++i)
            largest_step = std::max(largest_step, std::abs(pcm->samples[i] - pcm->samples[i - 1]));
        // When the loop repeats, the last sample is followed by the first, so this difference is
        // the step heard at the seam.
        EXPECT_LE(std::abs(pcm->samples.front() - pcm->samples.back()), largest_step);
        EXPECT_GT(std::abs(pcm->samples.front()) + std::abs(pcm->samples.back()), 0) << "tails wrap into the start";
    }
}

TEST(audio_ClipLibrary, SameBytesEveryRunAndAtAnyRate) {
    ClipLibrary again;
    for (std::size_t i = 0; i < again.clips().size(); ++i)
        EXPECT_EQ(again.clips()[i].pcm.samples, library().clips()[i].pcm.samples) << again.clips()[i].name;
    ClipLibrary hifi(44100);
    const Pcm* menu = hifi.find("music_menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->sample_rate, 44100);
    // Doubling the rate must double the samples and leave the length at 8 s.
    EXPECT_FLOAT_EQ(menu->seconds(), 8.0f);
}

TEST(audio_Wav, HeaderDescribesMono16Bit) {
    Pcm pcm{8000, {0, 1, -1, 32767, -32768}};
    auto wav = encode_wav(pcm);
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    // Joins four bytes, lowest first, into one number.
    auto u32 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24; };
    // The size field leaves out the first 8 bytes of the file: 54 - 8 = 46.
    EXPECT_EQ(u32(4), 46u);
    EXPECT_EQ(wav[22], 1) << "mono";
    EXPECT_EQ(u32(24), 8000u);
    EXPECT_EQ(wav[34], 16) << "bits";
    EXPECT_EQ(u32(40), 10u);
    // Little-endian samples: 32767 is ff 7f, -32768 is 00 80.
    EXPECT_EQ(wav[44 + 6], 0xff);
    // Sample 3 starts at byte 44 + 3 x 2 = 50, so this is its high byte.
    EXPECT_EQ(wav[44 + 7], 0x7f);
    EXPECT_EQ(wav[44 + 8], 0x00);
    EXPECT_EQ(wav[44 + 9], 0x80);
}

}  // namespace
}  // namespace engine::audio
