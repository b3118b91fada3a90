/*
 * Drives a ClipPlayer by hand and checks which events it fires, when it stops and what pose it
 * holds; a last test samples a Clip directly, without a player. The fixture's advance passes a
 * callback that appends each fired method name to a list, so order and repeats show up in one
 * comparison. Nothing happens until play is given a clip, and from then on time moves only through
 * advance. Most expectations follow from one 2 s clip whose events sit on exact times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_player.hpp"

namespace engine::anim {
namespace {

// The four values fill the key's value array. Position and scale keys use the first three, while d
// serves as a colour's alpha or a quaternion's w, for which 1 means opaque or no rotation.
Keyframe key(float t, float a, float b, float c, float d = 1) { return {t, {a, b, c, d}}; }

// A 2 s clip: a position track and events at 0, 0.5, 1.0 (two) and at the very end.
std::shared_ptr<Clip> make_clip(bool loop) {
    // Each call builds a separate clip, so a test can change its copy, as the one that replaces
    // the events does. In the track, x runs from 0 to 10 in the first second, then y from 0 to 4
    // in the second.
    auto clip = std::make_shared<Clip>();
    clip->name = "swing";
    clip->length = 2.0f;
    clip->loop = loop;
    clip->tracks.push_back({"", Property::Position, Interpolation::Linear,
                            {key(0, 0, 0, 0), key(1, 10, 0, 0), key(2, 10, 4, 0)}});
    clip->events = {{0.0f, "start"}, {0.5f, "a"}, {1.0f, "b"}, {1.0f, "c"}, {2.0f, "end"}};
    return clip;
}

// A player plus the list of method names its events called.
class anim_ClipPlayer : public ::testing::Test {
protected:
    // Names pile up in fired over successive calls. A test that cares only about the next step has
    // to clear the list first.
    void advance(float dt) {
        player.advance(dt, [this](const ClipEvent& e) { fired.push_back(e.method); });
    }
    void advance_frames(int frames, float dt) {
        for (int i = 0; i < frames; ++i) advance(dt);
    }

    ClipPlayer player;
    std::vector<std::string> fired;
};

using Names = std::vector<std::string>;

TEST_F(anim_ClipPlayer, EventsFireAtTheirTimesInOrderOnceEach) {
    player.play(make_clip(false));
    advance(0.25f);
    EXPECT_EQ(fired, Names{"start"}) << "an event at time 0 fires with the first advance";
    advance(0.25f);
    EXPECT_EQ(fired, (Names{"start", "a"})) << "an event exactly at the new time fires";
    advance(0.25f);
    EXPECT_EQ(fired, (Names{"start", "a"}));
    advance(0.25f);
    EXPECT_EQ(fired, (Names{"start", "a", "b", "c"}));
    // Ten steps of 0.1 from 1.0 may add up to slightly less or more than 2.0. The end event must
    // still fire, once, and the clip must finish.
    advance_frames(10, 0.1f);  // lands on 2.0 only within float rounding
    EXPECT_EQ(fired, (Names{"start", "a", "b", "c", "end"})) << "the event at the end time fires";
    EXPECT_FALSE(player.is_playing());
    advance(1.0f);
    EXPECT_EQ(fired.size(), 5u) << "a finished clip fires nothing more";
}

TEST_F(anim_ClipPlayer, OneLongAdvanceFiresEverythingPassedInOrder) {
    player.play(make_clip(false));
    // The step is longer than the clip. Without looping the time stops at the length, 2.0, and the
    // other 3 s are dropped.
    advance(5.0f);
    EXPECT_EQ(fired, (Names{"start", "a", "b", "c", "end"}));
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(player.time(), 2.0f);
}

TEST_F(anim_ClipPlayer, ZeroDeltaFiresNothing) {
    player.play(make_clip(false));
    // A zero step does not use up the event at time 0. It stays pending and fires with the 0.5
    // step below, ahead of "a".
    advance(0.0f);
    advance(0.0f);
    EXPECT_TRUE(fired.empty());
    advance(0.5f);
    EXPECT_EQ(fired, (Names{"start", "a"}));
    advance(0.0f);
    EXPECT_EQ(fired, (Names{"start", "a"})) << "an event at the current time does not fire twice";
}

TEST_F(anim_ClipPlayer, LoopWrapFiresTheEndThenTheStart) {
    player.play(make_clip(true));
    advance(1.75f);
    // Drops the four events passed on the way to 1.75, which leaves only those around the wrap.
    fired.clear();
    advance(0.5f);  // 1.75 -> 2.0 -> wrap -> 0.25
    EXPECT_EQ(fired, (Names{"end", "start"}));
    EXPECT_TRUE(player.is_playing());
    EXPECT_NEAR(player.time(), 0.25f, 1e-5f);
    fired.clear();
    // Starting from 0.25, the next event is "a" at 0.5, so each pass yields a, b, c, end, start
    // and the time comes back to 0.25.
    advance(4.0f);  // two whole loops
    EXPECT_EQ(fired, (Names{"a", "b", "c", "end", "start", "a", "b", "c", "end", "start"}));
}

TEST_F(anim_ClipPlayer, LoopingFramesFireEachEventOncePerLoop) {
    player.play(make_clip(true));
    // 300 steps of 1/60 s cover times 0 to 5. "start" falls at 0, 2 and 4, "a" at 0.5, 2.5 and
    // 4.5, and "end" at 2 and 4, hence the counts 3, 3 and 2. Rounding near a wrap must not double
    // or lose one.
    advance_frames(300, 1.0f / 60.0f);  // 5 s: loops at 2 and 4
    int a = 0, end = 0, start = 0;
    for (const auto& name : fired) {
        a += name == "a";
        end += name == "end";
        start += name == "start";
    }
    EXPECT_EQ(a, 3);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(start, 3);
}

TEST_F(anim_ClipPlayer, SamplesMidwayBetweenKeys) {
    player.play(make_clip(false));
    advance(0.5f);
    ASSERT_EQ(player.pose().size(), 1u);
    EXPECT_NEAR(player.pose()[0].vector.x, 5.0f, 1e-5f);
    advance(1.0f);
    // The time is now 1.5, halfway through the second segment: x stays at 10 and y is half of 4.
    EXPECT_NEAR(player.pose()[0].vector.x, 10.0f, 1e-5f);
    EXPECT_NEAR(player.pose()[0].vector.y, 2.0f, 1e-5f);
    advance(1.0f);
    EXPECT_EQ(player.pose()[0].vector, Vec3(10, 4, 0)) << "a finished clip holds its last pose";
}

TEST_F(anim_ClipPlayer, FinishedClipIsNotPlayingButLoopingOneIs) {
    player.play(make_clip(false));
    EXPECT_TRUE(player.is_playing());
    advance(1.99f);
    EXPECT_TRUE(player.is_playing());
    advance(0.01f);
    EXPECT_FALSE(player.is_playing());

    // The same player takes a new clip after finishing the old one. Ten seconds are five whole
    // loops of it.
    player.play(make_clip(true));
    advance(10.0f);
    EXPECT_TRUE(player.is_playing());
    player.stop();
    EXPECT_FALSE(player.is_playing());
    // The earlier events are still in fired, so the count is compared rather than the list being
    // empty.
    const std::size_t before = fired.size();
    advance(1.0f);
    EXPECT_EQ(fired.size(), before) << "a stopped clip fires nothing";
}

TEST_F(anim_ClipPlayer, ACallbackThatStopsTheClipEndsTheAdvance) {
    player.play(make_clip(false));
    player.advance(2.0f, [&](const ClipEvent& e) {
        fired.push_back(e.method);
        // The step reaches to 2.0, so b, c and end are still due when "a" stops the player. It has
        // to notice the stop after the callback returns and fire none of them.
        if (e.method == "a") player.stop();
    });
    EXPECT_EQ(fired, (Names{"start", "a"}));
    EXPECT_FALSE(player.is_playing());
}

TEST_F(anim_ClipPlayer, ACallbackMayStartAnotherClip) {
    auto next = make_clip(false);
    next->events = {{0.0f, "next_start"}};
    player.play(make_clip(false));
    player.advance(2.0f, [&](const ClipEvent& e) {
        fired.push_back(e.method);
        // play is called while the player is still walking the old clip's events. Even "c", at the
        // same time as "b", is dropped, and the rest of the 2 s step is not spent on the new clip:
        // next_start waits for the next advance.
        if (e.method == "b") player.play(next);
    });
    EXPECT_EQ(fired, (Names{"start", "a", "b"})) << "the old clip's remaining events are dropped";
    advance(0.1f);
    EXPECT_EQ(fired.back(), "next_start");
}

TEST(anim_ClipSample, InterpolationKindsAndEnds) {
    Clip clip;
    clip.length = 2;
    clip.tracks.push_back({"Arm", Property::Scale, Interpolation::Step, {key(0, 1, 1, 1), key(1, 2, 2, 2)}});
    clip.tracks.push_back({"", Property::Color, Interpolation::Linear, {key(0, 1, 1, 1, 1), key(2, 0, 0, 1, 0)}});
    clip.tracks.push_back({"", Property::EulerRotation, Interpolation::Linear, {key(0, 0, 0, 0), key(1, 0, 90, 0)}});
    // Quaternion keys: identity to 180 degrees about Y.
    clip.tracks.push_back({"", Property::Rotation, Interpolation::Linear, {key(0, 0, 0, 0, 1), key(1, 0, 1, 0, 0)}});
    // Two keys at one time: a jump.
    clip.tracks.push_back({"", Property::Position, Interpolation::Linear,
                           {key(0, 0, 0, 0), key(1, 1, 0, 0), key(1, 5, 0, 0), key(2, 6, 0, 0)}});

    std::vector<ChannelValue> pose;
    clip.sample(0.5f, pose);
    ASSERT_EQ(pose.size(), 5u);
    EXPECT_EQ(pose[0].target, "Arm");
    EXPECT_EQ(pose[0].vector, Vec3(1, 1, 1)) << "step holds the earlier key";
    // The colour keys lie at 0 and 2, so 0.5 is a quarter of the way, and alpha falling from 1 to
    // 0 reads 0.75.
    EXPECT_NEAR(pose[1].color.a, 0.75f, 1e-6f);
    EXPECT_NEAR(pose[2].vector.y, 45.0f, 1e-4f);
    // An Euler track fills both fields: the interpolated angles in vector and the matching
    // quaternion in rotation.
    EXPECT_NEAR(angle(pose[2].rotation, Quat::euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(angle(pose[3].rotation, Quat::euler(0, 90, 0)), 0.0f, 0.05f) << "slerp halfway";
    EXPECT_NEAR(pose[4].vector.x, 0.5f, 1e-6f);

    // The same pose vector is passed again, and its entries must be overwritten with the values
    // for the new time.
    clip.sample(1.0f, pose);
    EXPECT_EQ(pose[0].vector, Vec3(2, 2, 2));
    EXPECT_EQ(pose[4].vector.x, 5.0f) << "at a jump the later key wins";

    // Times outside the keys are clamped: -1 gives the first key's value, and 9 gives the last
    // one's.
    clip.sample(-1.0f, pose);
    EXPECT_EQ(pose[4].vector.x, 0.0f);
    clip.sample(9.0f, pose);
    EXPECT_EQ(pose[4].vector.x, 6.0f);
    EXPECT_EQ(pose[1].color, engine::Color(0, 0, 1, 0));
}

}  // namespace
}  // namespace engine::anim
