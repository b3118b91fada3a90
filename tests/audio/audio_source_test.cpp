// AudioSource and the global audio pause on the null device, through the real frame loop.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/reflect.hpp"
#include "tests/anim/service_world.hpp"

namespace {

using engine::AudioSource;

// Results are checked from two sides: the flags a source reports about itself, and what the device
// behind audio() holds.
class audio_Source : public service_testing::ServiceWorld {
protected:
    // Sets a source up without starting it, so a test can pause the world or change the volume
    // before play(). The returned pointer does not own the component, so it must not be used after
    // its object is destroyed.
    AudioSource* source(const std::string& object, const std::string& clip, bool loop = false) {
        auto* s = world->create_object(object)->add_component<AudioSource>();
        s->set_clip(clip);
        s->loop = loop;
        return s;
    }
    // Counts sounds on the device, not components, so a sound left behind by a restarted, disabled
    // or destroyed source still shows up.
    int live() { return audio().device().live_sources(); }
};

TEST_F(audio_Source, PlaysItsClipForTheClipsLengthThenReportsNotPlaying) {
    auto* s = source("jumper", "jump");
    s->play();
    EXPECT_TRUE(s->is_playing());
    run(2.5f);  // every effect is shorter than 2 s
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(live(), 0);
    auto* music = source("music", "music_race", true);
    music->play();
    // The race loop is 6.4 s long, so 10 s carries it past its end once.
    run(10.0f);
    EXPECT_TRUE(music->is_playing()) << "a loop plays on past its length";
}

TEST_F(audio_Source, PlayRestartsInsteadOfStackingSounds) {
    auto* s = source("jumper", "jump");
    s->play();
    s->play();
    s->play();
    EXPECT_EQ(live(), 1);
}

TEST_F(audio_Source, PlayWhilePausedStartsPausedAndSoundsOnResume) {
    engine::audio::set_paused(*world, true);
    EXPECT_TRUE(engine::audio::paused(*world));
    auto* s = source("music", "music_race", true);
    s->play();
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(s->is_paused());
    run(1.0f);
    EXPECT_TRUE(s->is_paused()) << "held for as long as the pause lasts";
    // No frame runs between this call and the checks: resuming must take effect at once.
    engine::audio::set_paused(*world, false);
    EXPECT_TRUE(s->is_playing());
    EXPECT_FALSE(engine::audio::paused(*world));
}

TEST_F(audio_Source, GlobalPauseHoldsPlayingSourcesAndKeepsOwnPauses) {
    auto* a = source("a", "music_menu", true);
    auto* b = source("b", "music_race", true);
    a->play();
    b->play();
    // Only b is paused by itself, so lifting the global pause must tell the two kinds of pause
    // apart.
    b->pause();
    engine::audio::set_paused(*world, true);
    EXPECT_FALSE(a->is_playing());
    engine::audio::set_paused(*world, false);
    EXPECT_TRUE(a->is_playing());
    EXPECT_FALSE(b->is_playing()) << "paused on its own before: stays paused";
    b->unpause();
    EXPECT_TRUE(b->is_playing());
}

TEST_F(audio_Source, AShortClipHeldByThePauseDoesNotRunOut) {
    auto* s = source("coin", "coin");
    s->play();
    engine::audio::set_paused(*world, true);
    // Effects last at most 2 s, so if paused time counted, 5 s would finish the clip and the last
    // check would fail.
    run(5.0f);
    engine::audio::set_paused(*world, false);
    EXPECT_TRUE(s->is_playing()) << "paused time does not count";
}

TEST_F(audio_Source, PauseSurvivesSceneLoadsAndSourcesOfTheOldSceneStop) {
    write("scenes/a.json", R"({"name": "a", "objects": [
        {"name": "Race Music", "components": [{"type": "AudioSource", "clip": "music_race", "loop": true, "playOnAwake": true}]}]})");
    world->load_scene_file("scenes/a.json");
    frame();
    auto* music = world->find_object_of_type<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->is_playing()) << "playOnAwake";
    engine::audio::set_paused(*world, true);
    world->load_scene_file("scenes/a.json");
    frame();
    EXPECT_TRUE(engine::audio::paused(*world));
    EXPECT_EQ(live(), 1) << "the old scene's source stopped, the new one started paused";
    // Looked up afresh because the earlier pointer belongs to the scene that was just replaced.
    auto* again = world->find_object_of_type<AudioSource>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->is_paused());
    engine::audio::set_paused(*world, false);
    EXPECT_TRUE(again->is_playing());
}

TEST_F(audio_Source, DestroyedOrDisabledSourcesFallSilent) {
    auto* a = source("a", "music_menu", true);
    auto* b = source("b", "music_race", true);
    a->play();
    b->play();
    world->destroy(&a->game_object());
    b->set_enabled(false);
    // Both changes get one frame to reach the device; a sound that lingered longer would fail the
    // count.
    frame();
    EXPECT_EQ(live(), 0);
}

TEST_F(audio_Source, UnknownClipIsLoggedOnceAndPlaysNothing) {
    auto* s = source("x", "no_such_sound");
    s->play();
    // The second call repeats the failed lookup, which must not add a second log line.
    s->play();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(logs_containing("no_such_sound"), 1);
}

TEST_F(audio_Source, VolumeReachesThePlayingSound) {
    auto* s = source("x", "music_menu", true);
    s->volume = 0.5f;
    s->play();
    // The field is set before play() and the setter is used after it, so reading 0.25 rather than
    // 0.5 from the device proves that a sound already playing is updated.
    s->set_volume(0.25f);
    EXPECT_FLOAT_EQ(audio().device().volume(s->source_id()), 0.25f);
}

}  // namespace
