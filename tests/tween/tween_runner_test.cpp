/*
 * Drives a TweenRunner by hand with chosen time steps and checks what the tweens wrote. A test
 * builds a Tween as a value, from a helper such as value() or move() or by chaining then(), and
 * hands it to start(), which returns an id for later calls. After that update() moves time on and
 * calls the setters, which are lambdas writing into fixture members or locals. No world or frame
 * loop takes part, so each step length is exact and repeatable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_runner.hpp"

namespace engine::tween {
namespace {

// A runner stepped like the frame loop, with properties the tweens write into.
class tween_Runner : public ::testing::Test {
protected:
    // Advances in frames of `step` seconds until `seconds` have passed.
    void run_for(float seconds, float step = 1.0f / 60.0f) {
        // Rounds to the nearest whole frame. Plain truncation would lose a frame whenever the
        // quotient falls just under an integer; 0.25 s at the default step gives 15 frames.
        int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i) runner.update(step);
    }

    TweenRunner runner;
    Vec3 position{};
    Vec3 scale_value{1, 1, 1};
    Color colour{1, 1, 1, 1};
    float number = 0;
    std::vector<std::string> log;
};

// The legs cover 0 to 1 s, 1 to 1.5 s and 1.5 to 2.5 s. Each end is compared exactly, although the
// time reached is a sum of inexact 0.1f steps, and completion must wait for the last leg.
TEST_F(tween_Runner, SequenceReachesEachTargetInItsDuration) {
    const Vec3 target{10, 0, -4};
    Tween t;
    t.then<Vec3>({0, 0, 0}, target, 1.0f, [&](const Vec3& v) { position = v; })
        .then<Vec3>({1, 1, 1}, {3, 3, 3}, 0.5f, [&](const Vec3& v) { scale_value = v; })
        .then<Color>({1, 1, 1, 1}, {1, 0, 0, 0.5f}, 1.0f, [&](const Color& c) { colour = c; })
        .on_complete([&] { log.push_back("done"); });
    runner.start(std::move(t));

    run_for(0.5f, 0.1f);
    EXPECT_NEAR(position.x, 5.0f, 1e-4f);
    EXPECT_EQ(scale_value, Vec3(1, 1, 1)) << "the scale leg has not begun";
    run_for(0.5f, 0.1f);
    EXPECT_EQ(position, target);
    run_for(0.5f, 0.1f);
    EXPECT_EQ(scale_value, Vec3(3, 3, 3));
    EXPECT_TRUE(log.empty());
    run_for(1.0f, 0.1f);
    EXPECT_EQ(colour, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_EQ(runner.active_count(), 0u);
}

TEST_F(tween_Runner, FramesThatSumJustShortOfTheDurationStillLand) {
    // 0.7f is stored as 0.69999999; ten frames of it must still complete a 7 s tween.
    bool done = false;
    runner.start(value(0, 1, 7.0f, [&](const float& v) { number = v; }).on_complete([&] { done = true; }));
    for (int i = 0; i < 10; ++i) runner.update(0.7f);
    EXPECT_TRUE(done);
    EXPECT_EQ(number, 1.0f);
}

// The 10 s frame spans all 2.5 s of the tween. Each setter is called once with its end value, so a
// leg that is jumped over still leaves its property finished.
TEST_F(tween_Runner, OneLongFrameAppliesEveryLegEndInOrder) {
    Tween t;
    t.then(0.0f, 1.0f, 1.0f, Setter<float>([&](const float& v) { log.push_back("a" + std::to_string(v)); }))
        .wait(0.5f)
        .then(5.0f, 6.0f, 1.0f, Setter<float>([&](const float& v) { log.push_back("b" + std::to_string(v)); }));
    runner.start(std::move(t));
    runner.update(10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1.000000", "b6.000000"}));
}

// At 1.75 s the backward pass has used 0.75 s, which puts it at progress 0.25, the same point as
// at 0.25 s on the way out. No pass count is given to loop(), so it is endless and completion
// never fires.
TEST_F(tween_Runner, YoyoReturnsToStartAfterTwoDurationsAndKeepsGoing) {
    const Vec3 start{2, 0, 0}, end{2, 6, 0};
    bool completed = false;
    TweenId id = runner.start(move(start, end, 1.0f, [&](const Vec3& v) { position = v; }, Ease::InOutSine)
                                  .loop(Loop::Yoyo)
                                  .on_complete([&] { completed = true; }));
    run_for(0.25f);
    const float rising = position.y;
    run_for(0.75f);
    EXPECT_EQ(position, end);
    run_for(0.75f);  // 1.75 s: a quarter before home on the way back
    EXPECT_NEAR(position.y, rising, 1e-3f) << "the way back mirrors the way out";
    run_for(0.25f);
    EXPECT_EQ(position, start);
    run_for(1.0f);
    EXPECT_EQ(position, end);
    run_for(1.0f);
    EXPECT_EQ(position, start);
    EXPECT_TRUE(runner.is_active(id));
    EXPECT_FALSE(completed);
}

// 10.25 s is ten whole passes plus 0.25 s; ten is even, so the pass runs forward and gives 8 *
// 0.25 = 2. The 41 small frames add up to the same time. One second more flips the direction,
// giving 8 * 0.75 = 6.
TEST_F(tween_Runner, LongFramesAcrossManyLoopsMatchSmallFrames) {
    float coarse = 0, fine = 0;
    TweenRunner other;
    runner.start(value(0, 8, 1.0f, [&](const float& v) { coarse = v; }).loop(Loop::Yoyo));
    other.start(value(0, 8, 1.0f, [&](const float& v) { fine = v; }).loop(Loop::Yoyo));
    runner.update(10.25f);
    for (int i = 0; i < 41; ++i) other.update(0.25f);
    EXPECT_NEAR(coarse, 2.0f, 1e-4f);
    EXPECT_NEAR(fine, coarse, 1e-4f);
    runner.update(1.0f);  // now on a backward pass, 0.25 s from its end
    EXPECT_NEAR(coarse, 6.0f, 1e-4f);
}

// The frame that lands on the boundary shows the end value 10, not the start of the next pass; the
// jump back only shows once time moves on.
TEST_F(tween_Runner, RestartLoopJumpsBackToTheStart) {
    runner.start(value(0, 10, 1.0f, [&](const float& v) { number = v; }).loop(Loop::Restart));
    run_for(1.0f, 0.25f);
    EXPECT_EQ(number, 10.0f);
    run_for(0.5f, 0.25f);
    EXPECT_NEAR(number, 5.0f, 1e-4f);
}

// Two passes of 0.5 s go from 1 to 3 and back, so the tween is still running at 0.9 s and ends on
// its start value at 1 s. The further second checks that completion does not repeat.
TEST_F(tween_Runner, FiniteYoyoEndsAtTheStartAndCompletesOnce) {
    int completions = 0;
    runner.start(value(1, 3, 0.5f, [&](const float& v) { number = v; })
                     .loop(Loop::Yoyo, 2)
                     .on_complete([&] { ++completions; }));
    run_for(0.9f, 0.1f);
    EXPECT_EQ(completions, 0);
    run_for(0.1f, 0.1f);
    EXPECT_EQ(number, 1.0f);
    EXPECT_EQ(completions, 1);
    run_for(1.0f, 0.1f);
    EXPECT_EQ(completions, 1);
}

// The setter is not called at all while the delay lasts, not even with the start value. The zero
// and negative frames use up none of it: the two 0.25 s frames spend exactly the 0.5 s delay, and
// the next one gives progress 0.25.
TEST_F(tween_Runner, ZeroDeltaFreezesTweensAndTheirDelays) {
    int calls = 0;
    runner.start(value(0, 1, 1.0f, [&](const float& v) { number = v; ++calls; }).delay(0.5f));
    for (int i = 0; i < 100; ++i) runner.update(0.0f);
    runner.update(-1.0f);  // a negative delta is ignored, never rewinds
    EXPECT_EQ(calls, 0);
    run_for(0.5f, 0.25f);
    EXPECT_EQ(calls, 0) << "still inside the delay";
    runner.update(0.25f);
    const float mid = number;
    EXPECT_NEAR(mid, 0.25f, 1e-5f);
    runner.update(0.0f);
    EXPECT_EQ(number, mid);
}

// 2.5 s less the 2 s delay is half a pass, and one second later it is half of the second pass. A
// delay repeated per loop would still be waiting at that point.
TEST_F(tween_Runner, DelayRunsOnceNotPerLoop) {
    runner.start(value(0, 1, 1.0f, [&](const float& v) { number = v; }).delay(2.0f).loop(Loop::Restart));
    run_for(2.5f, 0.25f);
    EXPECT_NEAR(number, 0.5f, 1e-5f);
    run_for(1.0f, 0.25f);
    EXPECT_NEAR(number, 0.5f, 1e-5f) << "the second pass starts right after the first";
}

// 48 frames of 1/60 s make up the 0.8 s. In floats, from + (to - from) need not equal to, so the
// exact comparison can expose an end value that was interpolated instead of taken from the target.
TEST_F(tween_Runner, EveryEasingLandsExactlyOnItsTarget) {
    for (int k = 0; k <= static_cast<int>(Ease::InOutBounce); ++k) {
        TweenRunner r;
        Vec3 p{};
        r.start(move({0.3f, -1.7f, 2.9f}, {3.7f, 11.1f, -0.2f}, 0.8f, [&](const Vec3& v) { p = v; },
                     static_cast<Ease>(k)));
        for (int i = 0; i < 48; ++i) r.update(1.0f / 60.0f);
        EXPECT_EQ(p, Vec3(3.7f, 11.1f, -0.2f)) << ease_name(static_cast<Ease>(k));
    }
}

// The single number is a target for all three axes, not a factor: y goes from 2 to 3, not to 6.
// The position member merely serves as a second place to write.
TEST_F(tween_Runner, UniformScaleAndPerAxisScale) {
    runner.start(scale(Vec3{1, 2, 1}, 3.0f, 1.0f, [&](const Vec3& v) { scale_value = v; }));
    runner.start(scale(Vec3{1, 1, 1}, Vec3{1, 4, 1}, 1.0f, [&](const Vec3& v) { position = v; }));
    run_for(1.0f, 0.5f);
    EXPECT_EQ(scale_value, Vec3(3, 3, 3));
    EXPECT_EQ(position, Vec3(1, 4, 1));
}

// The getter has to run when the first leg is over: number is 5 by then, so the leg goes from 10
// to 0. Read when the tween was built, it would have given 0 and the half-way value would be 0.
TEST_F(tween_Runner, ThenFromReadsTheValueWhenItsLegBegins) {
    // The second leg starts from wherever the property is when the first ends.
    Tween t;
    t.then(0.0f, 5.0f, 1.0f, Setter<float>([&](const float& v) { number = v; }))
        .then_from<float>([&] { return number * 2; }, 0.0f, 1.0f, [&](const float& v) { number = v; });
    runner.start(std::move(t));
    run_for(1.5f, 0.5f);
    EXPECT_NEAR(number, 5.0f, 1e-5f) << "halfway from 10 to 0";
}

TEST_F(tween_Runner, ATweenStartedTwiceKeepsEachRunsStartValue) {
    float source = 0;
    std::vector<float> writes;
    Tween t;
    t.then_from<float>([&] { return source; }, 10.0f, 1.0f, [&](const float& v) { writes.push_back(v); })
        .loop(Loop::Yoyo);
    // Passed without std::move, because the same tween is started again below.
    runner.start(t);
    runner.update(0.5f);  // first run reads 0
    source = 20;
    runner.start(t);      // second run reads 20 when it begins
    runner.update(1.0f);
    writes.clear();
    // The first run is now at 1.75 s, a quarter from its start of 0, hence 2.5. The second is at
    // 1.25 s, three quarters of the way from 20 to 10, hence 12.5. A start value shared by both
    // runs would spoil the first number.
    runner.update(0.25f);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NEAR(writes[0], 2.5f, 1e-4f) << "the first run still returns toward its own start";
    EXPECT_NEAR(writes[1], 12.5f, 1e-4f);
}

// kill() returns whether it ended a running tween, so a repeated kill and kNoTween both give
// false. With true as second argument the end value is written and the completion called inside
// the call, before another update.
TEST_F(tween_Runner, KillStopsWritesAndKillCompleteJumpsToTheEnd) {
    float a = 0, b = 0;
    int completed = 0;
    TweenId first = runner.start(value(0, 1, 1.0f, [&](const float& v) { a = v; }).on_complete([&] { ++completed; }));
    TweenId second = runner.start(value(0, 1, 1.0f, [&](const float& v) { b = v; }).on_complete([&] { ++completed; }));
    run_for(0.5f, 0.25f);
    EXPECT_TRUE(runner.kill(first));
    EXPECT_TRUE(runner.kill(second, true));
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completed, 1) << "a plain kill does not complete";
    run_for(1.0f, 0.25f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_FALSE(runner.kill(first));
    EXPECT_FALSE(runner.kill(kNoTween));
    EXPECT_FALSE(runner.is_active(second));
}

// Four passes end on a way back, so the final value is the start, 2, and not the target, 9.
TEST_F(tween_Runner, KillCompleteOfAnEvenYoyoEndsAtItsStart) {
    TweenId id = runner.start(value(2, 9, 1.0f, [&](const float& v) { number = v; }).loop(Loop::Yoyo, 4));
    run_for(0.5f, 0.25f);
    runner.kill(id, true);
    EXPECT_EQ(number, 2.0f);
}

// The owner is just a number attached to the tween, and kill_owner() returns how many it ended. No
// update comes before it, so untouched values prove that the killed tweens wrote nothing, not even
// an end value.
TEST_F(tween_Runner, KillOwnerEndsThatObjectsTweensOnly) {
    float mine = 0, other = 0;
    runner.start(value(0, 1, 1.0f, [&](const float& v) { mine = v; }).owner(7));
    runner.start(move({}, {1, 1, 1}, 1.0f, [&](const Vec3& v) { position = v; }).owner(7));
    runner.start(value(0, 1, 1.0f, [&](const float& v) { other = v; }).owner(8));
    EXPECT_EQ(runner.kill_owner(7), 2);
    run_for(1.0f, 0.5f);
    EXPECT_EQ(mine, 0.0f);
    EXPECT_EQ(position, Vec3());
    EXPECT_EQ(other, 1.0f);
}

// The 2 s spent paused must not count: 0.5 s before and 0.5 s after add up to exactly the
// duration.
TEST_F(tween_Runner, PausedTweenHoldsItsPlace) {
    TweenId id = runner.start(value(0, 1, 1.0f, [&](const float& v) { number = v; }));
    run_for(0.5f, 0.25f);
    runner.set_paused(id, true);
    run_for(2.0f, 0.25f);
    EXPECT_TRUE(runner.is_paused(id));
    EXPECT_NEAR(number, 0.5f, 1e-5f);
    runner.set_paused(id, false);
    run_for(0.5f, 0.25f);
    EXPECT_EQ(number, 1.0f);
}

// On the first 0.25 s frame the setter gets 0.5 and kills the victim while update() is still going
// through the tweens. On the second frame the tween completes and starts another one from its
// callback, so the runner's storage must stand both removal and growth during an update.
TEST_F(tween_Runner, CallbacksMayStartAndKillTweens) {
    TweenId victim = kNoTween;
    float chained = -1;
    runner.start(value(0, 1, 0.5f, [&](const float& v) {
                     number = v;
                     if (v >= 0.5f && victim != kNoTween) runner.kill(victim);
                 }).on_complete([&] {
        // Started inside update: it begins with the next one.
        runner.start(value(10, 20, 1.0f, [&](const float& v) { chained = v; }));
    }));
    // The id is known only after start() returns, which is why the setter above checks for
    // kNoTween first.
    victim = runner.start(value(0, 1, 1.0f, [&](const float& v) { position.x = v; }));
    run_for(0.5f, 0.25f);
    EXPECT_EQ(number, 1.0f);
    EXPECT_FALSE(runner.is_active(victim));
    // Still the initial value: the chained tween gets no share of the frame that started it. The
    // next 0.5 s then takes it half way, to 15.
    EXPECT_EQ(chained, -1.0f);
    EXPECT_EQ(runner.active_count(), 1u);
    runner.update(0.5f);
    EXPECT_NEAR(chained, 15.0f, 1e-4f);
}

// The lambda captures self by reference and start() fills it in on return, so the setter must not
// be called before the first update. Of the four frames only the first may reach it, despite the
// endless loop.
TEST_F(tween_Runner, ATweenMayKillItselfFromItsSetter) {
    TweenId self = kNoTween;
    int calls = 0;
    self = runner.start(value(0, 1, 1.0f, [&](const float&) {
                            ++calls;
                            runner.kill(self);
                        }).loop(Loop::Restart));
    run_for(1.0f, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runner.active_count(), 0u);
}

// A pass without legs takes no time, so an endless loop over it could never use up a frame; the
// runner has to complete it on the first update instead.
TEST_F(tween_Runner, EmptySequenceCompletesAtOnceEvenWhenLooping) {
    int completed = 0;
    runner.start(Tween().loop(Loop::Yoyo).on_complete([&] { ++completed; }));
    runner.update(0.016f);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace engine::tween
