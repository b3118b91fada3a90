/*
 * Checks calls scheduled by method name with invoke(): when they fire, in which order, and what
 * cancels, freezes or drops them. Most tests schedule on a Recorder, step the world past the due
 * time and filter the shared journal for the callback. Chainer instead stores frame numbers, which
 * shows how a zero delay behaves inside and outside the delayed pass.
 */
#include <gmock/gmock.h>

#include "fixture.hpp"

using namespace engine;
using testing_support::WorldTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// Substring match that keeps the journal's order, so update and late notes of the same frames do
// not disturb the comparison.
std::vector<std::string> only(const std::vector<std::string>& j, const std::string& what) {
    std::vector<std::string> out;
    for (auto& e : j)
        if (e.find(what) != std::string::npos) out.push_back(e);
    return out;
}
}  // namespace

TEST_F(WorldTest, TwoSchedulesGiveTwoCalls) {
    auto* r = recorder("a");
    r->invoke("ping", 0.1f);
    r->invoke("ping", 0.1f);
    run(0.2f);
    EXPECT_THAT(only(take(), "ping"), ElementsAre("a:ping", "a:ping"));
}

TEST_F(WorldTest, CancelByNameRemovesEveryPendingCallOfThatName) {
    auto* r = recorder("a");
    r->invoke("ping", 0.1f);
    r->invoke("ping", 0.3f);
    r->invoke("pong", 0.1f);
    EXPECT_TRUE(r->is_invoking("ping"));
    r->cancel_invoke("ping");
    EXPECT_FALSE(r->is_invoking("ping"));
    // Runs past both 0.1 and 0.3, so either cancelled call would have shown up by now.
    run(0.5f);
    auto j = take();
    EXPECT_THAT(only(j, "ping"), IsEmpty());
    EXPECT_THAT(only(j, "pong"), ElementsAre("a:pong"));
}

TEST_F(WorldTest, DelayedCallsFireByDueTimeTiesInSchedulingOrder) {
    auto* a = recorder("a");
    auto* b = recorder("b");
    b->invoke("pong", 0.2f);
    a->invoke("ping", 0.1f);
    b->invoke("ping", 0.1f);
    run(0.3f);
    auto j = take();
    std::vector<std::string> calls;
    for (auto& e : j)
        if (e.ends_with("ping") || e.ends_with("pong")) calls.push_back(e);
    // The pong was scheduled first but is due last. The two pings share a due time, so a's comes
    // first because it was scheduled first.
    EXPECT_THAT(calls, ElementsAre("a:ping", "b:ping", "b:pong"));
}

// A delay-0 call made before the delayed pass fires in this frame; one made inside it, next frame.
class Chainer : public Component {
public:
    int frames_seen = 0;
    std::vector<uint64_t> fired_in;
    void first() {
        fired_in.push_back(world().time().frame);
        // Runs within the delayed pass, so the new call has to wait for the next frame's pass even
        // with no delay.
        invoke("second", 0);
    }
    void second() { fired_in.push_back(world().time().frame); }
    template <class R>
    static void reflect(R& r) {
        // invoke() finds methods by these strings; a name that is not registered is logged and
        // nothing is called.
        r.method("first", &Chainer::first).method("second", &Chainer::second);
    }
};
ENGINE_COMPONENT(Chainer)

TEST_F(WorldTest, DelayZeroIsNeverSynchronous) {
    auto* c = world->create_object("c")->add_component<Chainer>();
    frame();
    uint64_t f = world->time().frame;
    c->invoke("first", 0);
    EXPECT_TRUE(c->fired_in.empty());
    frame();
    ASSERT_EQ(c->fired_in.size(), 1u);
    EXPECT_EQ(c->fired_in[0], f + 1);
    frame();
    ASSERT_EQ(c->fired_in.size(), 2u);
    EXPECT_EQ(c->fired_in[1], f + 2);
}

TEST_F(WorldTest, DelayedCallsFreezeAtTimeScaleZeroAndFireWhileDisabled) {
    auto* r = recorder("a");
    r->invoke("ping", 0.1f);
    world->set_time_scale(0);
    // Ten times the delay passes with game time stopped, so a timer on real time would fire here.
    run(1.0f);
    EXPECT_THAT(only(take(), "ping"), IsEmpty());
    world->set_time_scale(1);
    r->set_enabled(false);
    // Unlike routines, which end when their object is deactivated, a pending call survives this.
    r->game_object().set_active(false);
    run(0.2f);
    EXPECT_THAT(only(take(), "ping"), ElementsAre("a:ping"));
}

TEST_F(WorldTest, DelayedCallsAreDroppedWithTheirOwner) {
    auto* r = recorder("a");
    r->invoke("ping", 0.1f);
    world->destroy(&r->game_object());
    run(0.3f);
    EXPECT_THAT(only(take(), "ping"), IsEmpty());
}

TEST_F(WorldTest, MissingMethodIsLoggedAndIgnored) {
    std::vector<std::string> lines;
    world->trace().set_observer([&](const std::string& l) { lines.push_back(l); });
    auto* r = recorder("a");
    r->invoke("nosuchmethod", 0);
    frame();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("nosuchmethod"), std::string::npos);
}
