/*
 * Checks coroutine routines run by a component: when they resume, how they nest, and what ends
 * them. Runner offers one small routine per kind of wait and stores the game time and frame of its
 * marks. The tests start a routine, step the world and read those marks or the finished flag.
 */
#include <gmock/gmock.h>

#include "fixture.hpp"

using namespace engine;
using testing_support::WorldTest;

namespace {
// Records the game time and frame at each resumption.
class Runner : public Component {
public:
    std::vector<double> times;
    std::vector<uint64_t> frames;
    bool finished = false;
    void mark() {
        times.push_back(world().time().time);
        frames.push_back(world().time().frame);
    }
    Routine scaled(float w) {
        mark();
        co_await wait(w);
        mark();
        finished = true;
    }
    Routine real(float w) {
        co_await wait_real(w);
        mark();
        finished = true;
    }
    Routine frames_apart(int n) {
        for (int i = 0; i < n; ++i) {
            // Marks before waiting, so n marks span n - 1 frames and finished is set one frame
            // after the last mark.
            mark();
            co_await next_frame();
        }
        finished = true;
    }
    Routine until(const bool* flag) {
        // The lambda copies the pointer and reads it in later frames, so the bool must outlive the
        // routine.
        co_await wait_until([flag] { return *flag; });
        mark();
        finished = true;
    }
    Routine inner() {
        co_await wait(0.1f);
        mark();
    }
    Routine outer() {
        // Waits for the whole nested routine, so the second inner() starts its 0.1 s after the
        // first has marked.
        co_await inner();
        co_await inner();
        finished = true;
    }
    Routine forever() {
        for (;;) {
            co_await wait(0.05f);
            mark();
        }
    }
    Routine stop_self() {
        co_await wait(0.05f);
        // The name has to match the one given to start_routine, or this routine would keep
        // running.
        stop_routine("self");
        mark();  // the rest of this step still runs; the routine never resumes again
        co_await wait(0.05f);
        mark();
    }
};
ENGINE_COMPONENT(Runner)
}  // namespace

class RoutineTest : public WorldTest {
protected:
    Runner* runner() { return world->create_object("runner")->add_component<Runner>(); }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenResumesAfterScaledTime) {
    Runner* r = runner();
    frame();
    // Calling scaled() makes the routine and start_routine runs it up to its first wait, hence one
    // mark before a frame has passed.
    r->start_routine(r->scaled(0.5f));
    ASSERT_EQ(r->times.size(), 1u);
    run(0.49f);
    EXPECT_FALSE(r->finished);
    run(0.05f);
    EXPECT_TRUE(r->finished);
    // The small slack absorbs rounding in the summed frame times.
    EXPECT_GE(r->times[1] - r->times[0], 0.5 - 1e-6);
}

TEST_F(RoutineTest, ZeroWaitStillTakesOneFrame) {
    Runner* r = runner();
    frame();
    r->start_routine(r->scaled(0));
    EXPECT_FALSE(r->finished);
    frame();
    EXPECT_TRUE(r->finished);
    EXPECT_EQ(r->frames[1], r->frames[0] + 1);
}

TEST_F(RoutineTest, PauseFreezesScaledWaitsButNotRealTimeOrNextFrameWaits) {
    Runner* scaled = runner();
    Runner* real = runner();
    Runner* frames = runner();
    world->set_time_scale(0);
    frame();
    scaled->start_routine(scaled->scaled(0.1f));
    real->start_routine(real->real(0.1f));
    frames->start_routine(frames->frames_apart(3));
    // With time scale 0 game time stands still, but frames still pass and real time still counts,
    // which is enough for the other two routines.
    run(0.5f);
    EXPECT_FALSE(scaled->finished);
    EXPECT_TRUE(real->finished);
    EXPECT_TRUE(frames->finished);
    EXPECT_EQ(frames->frames[2] - frames->frames[0], 2u);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstPassWhereTheConditionHolds) {
    Runner* r = runner();
    bool flag = false;
    r->start_routine(r->until(&flag));
    run(0.2f);
    EXPECT_FALSE(r->finished);
    flag = true;
    frame();
    EXPECT_TRUE(r->finished);
}

TEST_F(RoutineTest, NestedRoutinesRunInSequence) {
    Runner* r = runner();
    r->start_routine(r->outer());
    run(0.15f);
    // The first inner() ends near 0.1 and the second near 0.2, so 0.15 falls between them and 0.25
    // is past both.
    EXPECT_EQ(r->times.size(), 1u);
    run(0.1f);
    EXPECT_TRUE(r->finished);
}

TEST_F(RoutineTest, OwnerDestroyedOrDeactivatedEndsRoutinesButDisablingDoesNot) {
    Runner* disabled = runner();
    Runner* deactivated = runner();
    Runner* destroyed = runner();
    for (Runner* r : {disabled, deactivated, destroyed}) r->start_routine("loop", r->forever());
    disabled->set_enabled(false);
    deactivated->game_object().set_active(false);
    world->destroy(&destroyed->game_object());
    run(0.3f);
    // Marks about 0.05 s apart give some six in 0.3 s; asking for five leaves room for one that
    // slips past the end. The destroyed runner is not read, since its component is gone by now.
    EXPECT_GE(disabled->times.size(), 5u);
    EXPECT_TRUE(deactivated->times.empty());
    // Re-activation does not bring the routine back.
    deactivated->game_object().set_active(true);
    run(0.2f);
    EXPECT_TRUE(deactivated->times.empty());
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatRoutine) {
    Runner* r = runner();
    r->start_routine("a", r->forever());
    r->start_routine("b", r->forever());
    run(0.06f);
    size_t before = r->times.size();
    // One mark from each loop, at about 0.05 s.
    EXPECT_EQ(before, 2u);
    r->stop_routine("a");
    EXPECT_FALSE(r->routine_running("a"));
    EXPECT_TRUE(r->routine_running("b"));
    run(0.05f);
    // Both loops would have marked again by now; one new mark means just "b" went on.
    EXPECT_EQ(r->times.size(), before + 1);
}

TEST_F(RoutineTest, ARoutineMayStopItselfSafely) {
    Runner* r = runner();
    r->start_routine("self", r->stop_self());
    run(0.3f);
    // The mark right after stop_routine counts, and the one behind the second wait is never
    // reached.
    EXPECT_EQ(r->times.size(), 1u);
    EXPECT_FALSE(r->routine_running("self"));
}
