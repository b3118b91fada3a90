/*
 * Opens the real SDL device class without needing sound hardware, by choosing the driver through
 * the environment before each open. Each test sets the variable itself, so neither depends on the
 * other's value.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/sdl_audio_device.hpp"

namespace engine::audio {
namespace {

TEST(audio_SdlDevice, OpensOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = SdlAudioDevice::open();
    ASSERT_TRUE(opened.device) << opened.error;
    EXPECT_EQ(opened.device->driver_name(), "dummy");
    EXPECT_FALSE(opened.device->using_dummy_driver()) << "asked for, not fallen back to";
    EXPECT_GT(opened.device->output_rate(), 0);
    // The first device is still in scope here, so the refusal comes with an error text and an
    // empty device.
    auto second = SdlAudioDevice::open();
    EXPECT_FALSE(second.device);
    EXPECT_EQ(second.error, "an SDL audio device is already open");
}

TEST(audio_SdlDevice, FallsBackToDummyWhenTheDefaultDeviceFails) {
    // A driver that does not exist fails like a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto opened = SdlAudioDevice::open();
    ASSERT_TRUE(opened.device) << opened.error;
    EXPECT_TRUE(opened.device->using_dummy_driver());
    EXPECT_EQ(opened.device->driver_name(), "dummy");
}

}  // namespace
}  // namespace engine::audio
