// The source state machine, run on both back ends: the null device and SDL_mixer on
// SDL's dummy driver (which plays in real time, so waits there really wait).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/sdl_audio_device.hpp"

namespace engine::audio {
namespace {

// Built once per rate, at the rate each device mixes at.
const ClipLibrary& library(int rate = 22050) {
    // The map lives as long as the process, so later tests reuse a library already built.
    // try_emplace constructs one only for a new rate, and a std::map never moves its elements, so
    // references handed out earlier stay valid.
    static std::map<int, ClipLibrary> built;
    return built.try_emplace(rate, rate).first->second;
}

// The two back ends offer the same make and wait, which is all the fixture needs to run every test
// on both.
struct NullBackend {
    static std::unique_ptr<AudioDevice> make() { return std::make_unique<NullAudioDevice>(); }
    // Playback time passes only through update.
    static void wait(AudioDevice& d, float seconds) { d.update(seconds); }
};

struct SdlDummyBackend {
    static std::unique_ptr<AudioDevice> make() {
        // SDL picks its driver when audio is opened, so the variable must be set first. The final
        // 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto opened = SdlAudioDevice::open();
        EXPECT_TRUE(opened.device) << opened.error;
        // The device is a member of opened, not a local variable, so it is not moved implicitly
        // and needs std::move. After a failed open it is null, and the fixture's SetUp stops the
        // test.
        return std::move(opened.device);
    }
    static void wait(AudioDevice& d, float seconds) {
        // Sleeps first so the driver can really play for that time, then reports the same span to
        // the device.
        std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
        d.update(seconds);
    }
};

template <class Backend>
class audio_Device : public ::testing::Test {
protected:
    void SetUp() override {
        device = Backend::make();
        ASSERT_TRUE(device);
        // The library must match the device's mixing rate, so it can be chosen only once the
        // device is open.
        device->add_library(library(device->output_rate()));
    }
    void TearDown() override { device.reset(); }
    void wait(float seconds) { Backend::wait(*device, seconds); }
    // Waits in small steps until `source` has finished, at most `limit` seconds.
    bool wait_until_gone(SourceId source, float limit) {
        // Small steps let the wait end soon after the sound does, which matters where waiting is
        // real time. The check after the loop catches a source that ended during the last step.
        for (float waited = 0; waited < limit; waited += 0.02f) {
            if (!device->exists(source)) return true;
            wait(0.02f);
        }
        return !device->exists(source);
    }

    std::unique_ptr<AudioDevice> device;
};

using Backends = ::testing::Types<NullBackend, SdlDummyBackend>;
// Each TYPED_TEST below runs once per back end. Inside them the fixture is a dependent base class,
// so its members are reached through this->.
TYPED_TEST_SUITE(audio_Device, Backends);

TYPED_TEST(audio_Device, PlayAndStop) {
    AudioDevice& d = *this->device;
    SourceId a = d.play("music_menu", 0.5f, true);
    SourceId b = d.play("coin");
    ASSERT_NE(a, kNoSource);
    ASSERT_NE(b, kNoSource);
    EXPECT_NE(a, b);
    EXPECT_TRUE(d.is_playing(a));
    EXPECT_TRUE(d.is_looping(a));
    EXPECT_FALSE(d.is_paused(a));
    EXPECT_EQ(d.live_sources(), 2);
    EXPECT_TRUE(d.stop(a));
    EXPECT_FALSE(d.exists(a));
    EXPECT_FALSE(d.is_playing(a));
    EXPECT_FALSE(d.stop(a)) << "a stopped id stays dead";
    // An unknown name and the "no clip" value are both refused with kNoSource, which can then be
    // passed to the queries and is simply not playing.
    EXPECT_EQ(d.play("no_such_clip"), kNoSource);
    EXPECT_EQ(d.play(kNoClip), kNoSource);
    EXPECT_FALSE(d.is_playing(kNoSource));
}

TYPED_TEST(audio_Device, ASoundFinishesOnItsOwnAndLoopsDoNot) {
    AudioDevice& d = *this->device;
    SourceId click = d.play("click");  // 30 ms
    // The looping source is the control: the wait that outlasts the click must leave it playing.
    SourceId music = d.play("music_race", 1.0f, true);
    EXPECT_TRUE(this->wait_until_gone(click, 2.0f));
    EXPECT_TRUE(d.is_playing(music));
}

TYPED_TEST(audio_Device, APausedSoundDoesNotFinish) {
    AudioDevice& d = *this->device;
    SourceId click = d.play("click");
    EXPECT_TRUE(d.pause(click));
    // 0.2 s is several times the click's 30 ms, so it would be gone by now if the pause did not
    // hold it.
    this->wait(0.2f);
    EXPECT_TRUE(d.exists(click));
    EXPECT_TRUE(d.is_paused(click));
    EXPECT_FALSE(d.is_playing(click));
    EXPECT_TRUE(d.unpause(click));
    EXPECT_TRUE(d.is_playing(click));
    EXPECT_TRUE(this->wait_until_gone(click, 2.0f));
}

TYPED_TEST(audio_Device, GlobalPauseHoldsEverySourceAndPlaysStartPaused) {
    AudioDevice& d = *this->device;
    SourceId music = d.play("music_menu", 1.0f, true);
    SourceId held_before = d.play("win");
    // This source is held twice, by its own pause and soon by the global one, while music is held
    // only by the global one.
    d.pause(held_before);
    d.set_global_pause(true);
    EXPECT_TRUE(d.global_paused());
    EXPECT_TRUE(d.is_paused(music));

    SourceId during = d.play("click");
    ASSERT_NE(during, kNoSource) << "a play request while paused is accepted";
    EXPECT_TRUE(d.is_paused(during));
    EXPECT_FALSE(d.is_playing(during));
    this->wait(0.2f);
    EXPECT_TRUE(d.exists(during)) << "a source that started paused has not played yet";

    // Unpausing one source during the global pause leaves it held until the pause ends.
    d.unpause(held_before);
    EXPECT_TRUE(d.is_paused(held_before));

    d.set_global_pause(false);
    EXPECT_FALSE(d.global_paused());
    EXPECT_TRUE(d.is_playing(music));
    EXPECT_TRUE(d.is_playing(during));
    // Its own pause was lifted while the global one still held it, so nothing holds it any more
    // and it plays.
    EXPECT_TRUE(d.is_playing(held_before));
    EXPECT_TRUE(this->wait_until_gone(during, 2.0f)) << "and then it plays out";
}

TYPED_TEST(audio_Device, GlobalPauseKeepsASourcesOwnPause) {
    AudioDevice& d = *this->device;
    SourceId own = d.play("music_race", 1.0f, true);
    d.pause(own);
    d.set_global_pause(true);
    // Ending the global pause must not clear a pause set on the source itself, so the two need to
    // be tracked separately.
    d.set_global_pause(false);
    EXPECT_TRUE(d.is_paused(own)) << "only the sources the global pause held resume";
    d.unpause(own);
    EXPECT_TRUE(d.is_playing(own));
}

TYPED_TEST(audio_Device, VolumesMultiplyAndClamp) {
    AudioDevice& d = *this->device;
    SourceId s = d.play("music_menu", 0.5f, true);
    d.set_master_volume(0.5f);
    // The source's 0.5 times the master's 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(d.effective_volume(s), 0.25f);
    d.set_volume(s, 3.0f);
    EXPECT_FLOAT_EQ(d.volume(s), 1.0f);
    // Both volumes are held to the range 0 to 1: 3.0 was stored as 1.0, and -1.0 becomes 0, which
    // silences every source whatever its own volume.
    d.set_master_volume(-1.0f);
    EXPECT_FLOAT_EQ(d.master_volume(), 0.0f);
    EXPECT_FLOAT_EQ(d.effective_volume(s), 0.0f);
    EXPECT_FALSE(d.set_volume(kNoSource, 0.5f));
}

TYPED_TEST(audio_Device, AtMostMaxSourcesAtOnce) {
    AudioDevice& d = *this->device;
    SourceId first = kNoSource;
    for (int i = 0; i < AudioDevice::kMaxSources; ++i) {
        // The sources loop, so none can end during the test and free a slot, even on the back end
        // that plays in real time.
        SourceId s = d.play("music_menu", 0.1f, true);
        ASSERT_NE(s, kNoSource) << i;
        if (i == 0) first = s;
    }
    EXPECT_EQ(d.play("click"), kNoSource);
    // Stopping one source frees exactly the slot that the next play needs.
    d.stop(first);
    EXPECT_NE(d.play("click"), kNoSource);
    d.stop_all();
    EXPECT_EQ(d.live_sources(), 0);
}

TEST(audio_NullDevice, FinishesExactlyAfterTheClipLength) {
    NullAudioDevice d;
    d.add_library(library());
    const float length = d.clip_seconds(d.find_clip("coin"));
    SourceId s = d.play("coin");
    // The two updates bring the time to 0.9 and then 1.1 of the clip's length, so the end must
    // fall between them. The null device has no clock of its own, which makes this repeatable.
    d.update(length * 0.9f);
    EXPECT_TRUE(d.is_playing(s));
    d.update(length * 0.2f);
    EXPECT_FALSE(d.exists(s));
    EXPECT_EQ(d.driver_name(), "null");
}

}  // namespace
}  // namespace engine::audio
