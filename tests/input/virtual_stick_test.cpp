/*
 * Drives a VirtualStick directly with keys and pointers, and checks the InputState it gives for
 * each frame. Events go in between begin_frame and end_frame; the frame helper wraps that pair
 * around a lambda. The stick keeps fingers and keys from one frame to the next, so many tests
 * build up a state over several frames and then look at the change. Axes, jump edges and touch
 * phases all come from the same events, which is why a single gesture is often checked from
 * several sides.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "engine/input/virtual_stick.hpp"

namespace engine::input {
namespace {

// A stick with round numbers: zone = left half, radius 100 px, dead zone 0.1,
// jump button at (1100..1200, 600..700).
class input_VirtualStick : public ::testing::Test {
protected:
    // Only the left half steers, and the jump button sits outside it. With a radius of 100 px the
    // dead zone of 0.1 is 10 px.
    input_VirtualStick() {
        StickLayout layout;
        layout.stick_zone = {0, 200, 640, 520};
        layout.radius = 100;
        layout.dead_zone = 0.1f;
        layout.jump_button = {1100, 600, 100, 100};
        stick.set_layout(layout);
    }

    // One frame with the given events.
    const InputState& frame(const std::function<void()>& events = {}) {
        // Called without events, this runs an idle frame, which is how the tests see what lasts
        // and what is over after one frame. The check is needed because calling an empty
        // std::function throws.
        stick.begin_frame();
        if (events) events();
        return stick.end_frame();
    }

    VirtualStick stick;
    const Vec2 centre{300, 500};
};

TEST_F(input_VirtualStick, KeyboardGivesWholeAxisValues) {
    struct Case { std::initializer_list<Key> keys; float h, v; };
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::Left}, -1, 0},
        {{Key::D}, 1, 0},
        {{Key::Left, Key::Right}, 0, 0},
        {{Key::A, Key::Left}, -1, 0},
        {{Key::Up}, 0, 1},
        {{Key::S}, 0, -1},
        {{Key::W, Key::Right}, 1, 1},
    };
    for (const Case& c : cases) {
        // A new stick for each case keeps keys held in one case from leaking into the next. It
        // needs no layout, since keys do not depend on the screen.
        VirtualStick s;
        s.begin_frame();
        for (Key k : c.keys) s.set_key(k, true);
        const InputState& in = s.end_frame();
        EXPECT_EQ(in.horizontal, c.h) << "case with " << c.keys.size() << " keys";
        EXPECT_EQ(in.vertical, c.v);
        EXPECT_EQ(in.axis("Horizontal"), c.h);
        EXPECT_EQ(in.axis("Vertical"), c.v);
    }
}

// The limit is a circle, not a square: (300, -300) is about 424 px long and is scaled back to 100,
// giving 0.707 on both axes. The dead zone goes by length too, so 9.9 px reads 0 and 10 px reads
// 0.1.
TEST_F(input_VirtualStick, DeflectionIsOffsetOverRadiusClampedToTheCircle) {
    struct Case { Vec2 offset; float h, v; };
    const Case cases[] = {
        {{50, 0}, 0.5f, 0},            // half deflection
        {{0, -50}, 0, 0.5f},           // screen y is down: moving up reads +
        {{-100, 0}, -1, 0},
        {{300, 0}, 1, 0},              // past the rim clamps
        {{300, -300}, 0.70710678f, 0.70710678f},
        {{5, 0}, 0, 0},                // inside the dead zone
        {{0, 9.9f}, 0, 0},
        {{10, 0}, 0.1f, 0},            // exactly at the dead zone: reads, unscaled
        {{30, 40}, 0.3f, -0.4f},
    };
    for (const Case& c : cases) {
        frame([&] { stick.pointer_down(1, centre); });
        const InputState& in = frame([&] { stick.pointer_move(1, centre + c.offset); });
        EXPECT_NEAR(in.horizontal, c.h, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(in.vertical, c.v, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_TRUE(in.stick_active);
        // The finger is lifted at the end of each case so that the next pointer_down takes the
        // stick afresh at the centre.
        frame([&] { stick.pointer_up(1); });
    }
}

TEST_F(input_VirtualStick, ReleasingTheStickZeroesTheAxesInThatFrame) {
    frame([&] { stick.pointer_down(kMouseFinger, centre); });
    // 80 px reads 0.8 because the dead zone only cuts off small offsets. Stretching the remaining
    // range would give (0.8 - 0.1) / 0.9, about 0.78.
    EXPECT_NEAR(frame([&] { stick.pointer_move(kMouseFinger, centre + Vec2{80, 0}); }).horizontal, 0.8f, 1e-5f);
    // The lift comes with a position 90 px out, but it must not steer any more: the axes are 0 in
    // this very frame.
    const InputState& up = frame([&] { stick.pointer_up(kMouseFinger, centre + Vec2{90, 0}); });
    EXPECT_EQ(up.horizontal, 0.0f);
    EXPECT_FALSE(up.stick_active);
    ASSERT_EQ(up.touch_count(), 1);
    EXPECT_EQ(up.touch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(frame().touch_count(), 0) << "an ended touch is reported once";
}

TEST_F(input_VirtualStick, KeyboardAndStickCombineByLargerMagnitude) {
    frame([&] { stick.pointer_down(1, centre); });
    const InputState& a = frame([&] { stick.pointer_move(1, centre + Vec2{50, -30}); });
    EXPECT_NEAR(a.horizontal, 0.5f, 1e-5f);
    // The key's -1 outweighs the stick's 0.5 and replaces it; a sum would give -0.5. The choice is
    // made for each axis separately, so vertical stays at the stick's 0.3.
    const InputState& b = frame([&] { stick.set_key(Key::Left, true); });
    EXPECT_EQ(b.horizontal, -1.0f);
    EXPECT_NEAR(b.vertical, 0.3f, 1e-5f) << "the other axis keeps the stick";
}

TEST_F(input_VirtualStick, OnlyTheFirstFingerInTheZoneHoldsTheStick) {
    frame([&] { stick.pointer_down(1, centre); });
    const InputState& in = frame([&] {
        // Finger 2 is also inside the zone and moves 30 px, which would read -0.3 if it had taken
        // the stick. It is still listed as a touch.
        stick.pointer_down(2, centre + Vec2{-60, 0});
        stick.pointer_move(2, centre + Vec2{-90, 0});
    });
    EXPECT_EQ(in.horizontal, 0.0f);
    EXPECT_EQ(in.touch_count(), 2);
    // Once the first lifts, a new finger may take the stick.
    frame([&] { stick.pointer_up(1); });
    frame([&] { stick.pointer_down(3, centre); });
    EXPECT_NEAR(frame([&] { stick.pointer_move(3, centre + Vec2{0, 20}); }).vertical, -0.2f, 1e-5f);
}

TEST_F(input_VirtualStick, TouchOutsideTheZoneDoesNotSteer) {
    const InputState& in = frame([&] {
        // The finger goes down at x = 900, beyond the zone's edge at 640. Its 100 px move would be
        // full deflection if it held the stick.
        stick.pointer_down(4, {900, 300});
        stick.pointer_move(4, {1000, 300});
    });
    EXPECT_EQ(in.horizontal, 0.0f);
    EXPECT_FALSE(in.stick_active);
    EXPECT_EQ(in.touch_count(), 1);
}

TEST_F(input_VirtualStick, JumpButtonByTouch) {
    const InputState& down = frame([&] { stick.pointer_down(5, {1150, 650}); });
    EXPECT_TRUE(down.jump_held);
    EXPECT_TRUE(down.jump_pressed);
    EXPECT_TRUE(down.button("Jump"));
    EXPECT_FALSE(down.button("Fire"));
    EXPECT_EQ(down.horizontal, 0.0f) << "the button is not part of the stick";
    // What counts is the finger that pressed the button, not where it is now, so only its lift
    // releases the jump.
    const InputState& slid = frame([&] { stick.pointer_move(5, {900, 650}); });
    EXPECT_TRUE(slid.jump_held) << "sliding off the button keeps it held";
    EXPECT_FALSE(slid.jump_pressed);
    const InputState& up = frame([&] { stick.pointer_up(5); });
    EXPECT_FALSE(up.jump_held);
    EXPECT_TRUE(up.jump_released);
    EXPECT_FALSE(frame().jump_released);
}

TEST_F(input_VirtualStick, ATapWithinOneFrameStillJumps) {
    // Both events arrive before end_frame, so the final state alone would show no press. The
    // button counts as held for this frame and the release is put off to the next, which lets code
    // that looks once per frame see both.
    const InputState& tap = frame([&] {
        stick.pointer_down(5, {1150, 650});
        stick.pointer_up(5);
    });
    EXPECT_TRUE(tap.jump_held);
    EXPECT_TRUE(tap.jump_pressed);
    EXPECT_TRUE(frame().jump_released);
}

TEST_F(input_VirtualStick, JumpButtonBySpace) {
    EXPECT_TRUE(frame([&] { stick.set_key(Key::Space, true); }).jump_pressed);
    EXPECT_TRUE(frame().jump_held);
    // A touch on the button while Space is down is no new press.
    EXPECT_FALSE(frame([&] { stick.pointer_down(5, {1150, 650}); }).jump_pressed);
    // The touch goes first, leaving Space as the last thing that holds the jump. The release is
    // reported once neither source is down.
    frame([&] { stick.pointer_up(5); });
    const InputState& up = frame([&] { stick.set_key(Key::Space, false); });
    EXPECT_FALSE(up.jump_held);
    EXPECT_TRUE(up.jump_released);
}

TEST_F(input_VirtualStick, PhasesAndDeltasArePerFrame) {
    const InputState& f1 = frame([&] { stick.pointer_down(1, {900, 100}); });
    ASSERT_EQ(f1.touch_count(), 1);
    EXPECT_EQ(f1.touch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(f1.touch(0)->delta, Vec2(0, 0));
    // The delta runs from the position in the last frame, (900, 100), to the final one, (910, 95).
    // The stop at (905, 100) leaves no trace.
    const InputState& f2 = frame([&] {
        stick.pointer_move(1, {905, 100});
        stick.pointer_move(1, {910, 95});
    });
    EXPECT_EQ(f2.touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(f2.touch(0)->delta, Vec2(10, -5)) << "moves within a frame add up";
    const InputState& f3 = frame();
    EXPECT_EQ(f3.touch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(f3.touch(0)->delta, Vec2(0, 0));
    const InputState& f4 = frame([&] { stick.pointer_move(1, {910, 95}); });
    EXPECT_EQ(f4.touch(0)->phase, TouchPhase::Stationary) << "a move to the same spot is no move";
    // Indices outside the list give null on both sides, so a caller can ask for a touch without
    // checking the count first.
    EXPECT_EQ(f4.touch(1), nullptr);
    EXPECT_EQ(f4.touch(-1), nullptr);
}

// The ids 7, 2, 4 are deliberately unsorted: the list follows the order of going down, even for
// two fingers in the same frame.
TEST_F(input_VirtualStick, TouchesKeepTouchDownOrder) {
    frame([&] {
        stick.pointer_down(7, {900, 100});
        stick.pointer_down(2, {950, 100});
    });
    const InputState& in = frame([&] { stick.pointer_down(4, {1000, 100}); });
    ASSERT_EQ(in.touch_count(), 3);
    EXPECT_EQ(in.touch(0)->id, 7);
    EXPECT_EQ(in.touch(1)->id, 2);
    EXPECT_EQ(in.touch(2)->id, 4);
    EXPECT_EQ(in.touch(2)->phase, TouchPhase::Began);
}

TEST_F(input_VirtualStick, HoveringMouseMakesNoTouch) {
    // A mouse reports moves with no button pressed. A move for a finger that is not down is
    // ignored.
    EXPECT_EQ(frame([&] { stick.pointer_move(kMouseFinger, {100, 100}); }).touch_count(), 0);
}

TEST_F(input_VirtualStick, CancelAllDropsFingersAndKeys) {
    frame([&] {
        stick.pointer_down(1, centre);
        stick.pointer_down(5, {1150, 650});
        stick.set_key(Key::Up, true);
    });
    // The move to full deflection comes just before the cancel in the same frame and must not
    // survive it. The held Up key would otherwise keep vertical at 1. Both fingers stay listed for
    // this frame as Canceled.
    const InputState& in = frame([&] {
        stick.pointer_move(1, centre + Vec2{100, 0});
        stick.cancel_all();
    });
    EXPECT_EQ(in.horizontal, 0.0f);
    EXPECT_EQ(in.vertical, 0.0f);
    EXPECT_FALSE(in.jump_held);
    ASSERT_EQ(in.touch_count(), 2);
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Canceled);
    EXPECT_EQ(in.touch(1)->phase, TouchPhase::Canceled);
}

TEST(input_StickLayout, DefaultLayoutPutsStickBottomLeftAndButtonBottomRight) {
    // Sample points are tested instead of exact rectangles, so the proportions can be tuned as
    // long as the stick stays bottom-left and the button bottom-right.
    StickLayout layout = StickLayout::for_screen(1280, 720);
    EXPECT_TRUE(layout.stick_zone.contains({100, 650}));
    EXPECT_FALSE(layout.stick_zone.contains({100, 100}));
    EXPECT_FALSE(layout.stick_zone.contains({1000, 650}));
    EXPECT_TRUE(layout.jump_button.contains({1180, 620}));
    EXPECT_FALSE(layout.jump_button.contains({640, 620}));
    EXPECT_GT(layout.radius, 0.0f);
}

}  // namespace
}  // namespace engine::input
