// Tweens of game objects and materials through the real frame loop (the animation service advances them).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tweens.hpp"
#include "tests/anim/service_world.hpp"

namespace {

using engine::Vec3;
namespace tw = engine::tween;

// Gives each test one box in the service's world. Tweens are made through the tw functions, and
// time passes only when a test calls run().
class tween_Objects : public service_testing::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        box = world->create_object("box");
    }
    float x() const { return box->transform().position().x; }
    // Not owned here: the world creates and destroys the box, so tests stop using this pointer
    // after world->destroy(box).
    engine::GameObject* box = nullptr;
};

// No easing is passed, so the half-way check also pins linear as the default. At 10 units per
// second the 0.2 margin there forgives about 0.02 s of frame error, while the end must be hit
// closely. The last run shows that a finished tween neither overshoots nor springs back.
TEST_F(tween_Objects, MoveReachesItsTargetInItsDurationAndStaysThere) {
    box->transform().set_position({0, 1, 0});
    tw::Id id = tw::move(*box, {10, 1, 0}, 1.0f);
    run(0.5f);
    EXPECT_NEAR(x(), 5.0f, 0.2f) << "linear: half way at half time";
    run(0.5f);
    EXPECT_NEAR(x(), 10.0f, 1e-4f) << "at the target when the duration is up";
    EXPECT_FALSE(tw::is_active(id));
    run(0.5f);
    EXPECT_NEAR(x(), 10.0f, 1e-4f);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 1e-6f);
}

// The parent sits at x = 100, so a world target of 0 means local x = -100. Each run lasts 0.1 s
// longer than its tween, so the local move is over before the world move starts on the same
// position.
TEST_F(tween_Objects, WorldAndLocalMovesUnderAMovedParent) {
    auto* parent = world->create_object("parent");
    parent->transform().set_position({100, 0, 0});
    box->set_parent(parent, false);
    tw::move_local(*box, {0, 0, 5}, 0.5f);
    run(0.6f);
    EXPECT_NEAR(box->transform().local_position().z, 5.0f, 1e-4f);
    tw::move(*box, {0, 0, 0}, 0.5f);
    run(0.6f);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f) << "move is in world space";
    EXPECT_NEAR(box->transform().local_position().x, -100.0f, 1e-3f);
}

// loops and yoyo: where the box is at given times of a 1 s move from 0 to 10.
struct LoopCase {
    // Number of passes, where the way back counts as one of its own; a negative number means
    // endless.
    int loops;
    bool yoyo;
    // Pairs of seconds since the start and expected x. The times must ascend, because the test
    // runs the difference between neighbours.
    std::vector<std::pair<float, float>> time_x;
};
// GoogleTest finds this by argument-dependent lookup and prints it for the parameter; otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.loops << " passes" << (c.yoyo ? ", yoyo" : ""); }
class tween_Loops : public tween_Objects, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(tween_Loops, PassesLandWhereTheyShould) {
    const LoopCase& c = GetParam();
    tw::Id id = tw::move(*box, {10, 0, 0}, 1.0f);
    tw::set_loops(id, c.loops, c.yoyo);
    float t = 0;
    for (auto [at, expected] : c.time_x) {
        // The table holds absolute times but run() takes a duration: 1, 1.5, 2, 3 become runs of
        // 1, 0.5, 0.5 and 1 s.
        run(at - t);
        t = at;
        EXPECT_NEAR(x(), expected, 1e-3f) << "at " << at << " s";
    }
}
// With 2 yoyo passes x is 10 at 1 s, back at 0 at 2 s, and stays there. The restart case is
// sampled only at half seconds, since x jumps from 10 to 0 at the whole ones; its third pass ends
// at 3 s, so 3.5 s reads 10.
INSTANTIATE_TEST_SUITE_P(, tween_Loops,
                         ::testing::Values(LoopCase{2, true, {{1, 10}, {1.5f, 5}, {2, 0}, {3, 0}}},  // there and back once
                                           LoopCase{-1, true, {{1, 10}, {2, 0}, {3, 10}, {4.5f, 5}, {5, 10}}},
                                           LoopCase{3, false, {{0.5f, 5}, {1.5f, 5}, {2.5f, 5}, {3.5f, 10}}},
                                           LoopCase{1, true, {{1, 10}, {2, 10}}}),  // one pass: no way back
                         [](const auto& info) {
                             const LoopCase& c = info.param;
                             // Test names may not contain a minus sign and must differ from each
                             // other, so -1 turns into a word and the loop mode is appended.
                             return (c.loops < 0 ? std::string("endless") : std::to_string(c.loops) + "passes") +
                                    (c.yoyo ? "Yoyo" : "Restart");
                         });

// The delay comes on top of the duration: 0.45 s is still inside it, and 1.05 s is just past 0.5 +
// 0.5. The extra second would reveal a second completion call.
TEST_F(tween_Objects, DelayHoldsTheStartAndCompletionIsCalledOnce) {
    int done = 0;
    tw::Id id = tw::scale(*box, {2, 2, 2}, 0.5f, "OutQuad");
    tw::set_delay(id, 0.5f);
    tw::on_complete(id, [&] { ++done; });
    run(0.45f);
    EXPECT_FLOAT_EQ(box->transform().local_scale().x, 1.0f) << "nothing moves during the delay";
    run(0.6f);
    EXPECT_NEAR(box->transform().local_scale().x, 2.0f, 1e-4f);
    run(1.0f);
    EXPECT_EQ(done, 1);
}

// Two seconds hold about twenty passes of 0.1 s, so a completion fired per pass would show up in
// the counter.
TEST_F(tween_Objects, EndlessLoopsNeverComplete) {
    int done = 0;
    tw::Id id = tw::move(*box, {1, 0, 0}, 0.1f);
    tw::set_loops(id, -1, true);
    tw::on_complete(id, [&] { ++done; });
    run(2.0f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(tw::is_active(id));
    tw::kill(id);
    const float held = x();
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), held) << "a killed tween stays where it was";
    EXPECT_FALSE(tw::is_active(id));
}

// After unfreezing, 0.5 s at scale 0.5 is 0.25 s of tween time, which at 10 units per second adds
// 2.5.
TEST_F(tween_Objects, TimeScaleZeroFreezesTweens) {
    tw::move(*box, {10, 0, 0}, 1.0f);
    run(0.25f);
    const float held = x();
    world->set_time_scale(0);
    run(2.0f);
    EXPECT_FLOAT_EQ(x(), held);
    world->set_time_scale(0.5f);
    run(0.5f);
    EXPECT_NEAR(x(), held + 2.5f, 0.2f) << "half speed at time scale 0.5";
}

TEST_F(tween_Objects, ATweenOnADestroyedObjectStopsSilently) {
    int done = 0;
    tw::Id id = tw::move(*box, {10, 0, 0}, 1.0f);
    tw::on_complete(id, [&] { ++done; });
    tw::Id pending = tw::scale(*box, {3, 3, 3}, 1.0f);  // destroyed before it ever started
    run(0.3f);
    world->destroy(box);
    run(0.02f);
    // The id outlives its tween, so callers may still pass it in. Asking for endless loops here
    // must not bring the tween back.
    tw::set_loops(id, -1, true);  // calls on a dead tween are ignored
    tw::kill(id);
    tw::kill_all(*world->create_object("other"));
    run(1.5f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tw::is_active(id));
    EXPECT_FALSE(tw::is_active(pending));
    // Counts the tweens of the whole service, so one that lost its object but stayed stored would
    // be noticed.
    EXPECT_EQ(animation().tweens().active_count(), 0u);
}

// No frame passes between making the tween and destroying its object, unlike the test above, where
// the box has already moved for 0.3 s.
TEST_F(tween_Objects, DestroyedRightAfterTheTweenWasMade) {
    tw::Id id = tw::move(*box, {10, 0, 0}, 1.0f);
    world->destroy(box);
    run(0.5f);
    EXPECT_FALSE(tw::is_active(id));
}

// Two tweens on different properties of the box must both end with one call. The other object's
// tween is inactive at the end because it ran its full second, as its x of 10 proves.
TEST_F(tween_Objects, KillAllEndsOnlyThatObjectsTweens) {
    auto* other = world->create_object("other");
    tw::move(*box, {10, 0, 0}, 1.0f);
    tw::rotate(*box, {0, 90, 0}, 1.0f);
    tw::Id keep = tw::move(*other, {10, 0, 0}, 1.0f);
    run(0.5f);
    tw::kill_all(*box);
    const float held = x();
    run(0.6f);
    EXPECT_FLOAT_EQ(x(), held);
    EXPECT_NEAR(other->transform().position().x, 10.0f, 1e-4f);
    EXPECT_FALSE(tw::is_active(keep));
}

TEST_F(tween_Objects, RotateTakesTheShortWayRound) {
    box->transform().set_euler_angles({0, 350, 0});
    tw::rotate(*box, {0, 10, 0}, 1.0f);
    run(0.5f);
    // Half way from 350 to 10 the short way is 0, not 180.
    Vec3 fwd = box->transform().forward();
    // Yaw 0 faces +z. The long way round would be at yaw 180 here and give -1.
    EXPECT_NEAR(fwd.z, 1.0f, 1e-3f);
    run(0.6f);
    // Compares orientations instead of Euler angles, since 10 and 370 degrees are the same
    // rotation.
    EXPECT_NEAR(engine::angle(box->transform().rotation(), engine::Quat::euler(0, 10, 0)), 0.0f, 0.05f);
}

// 0 and 360 degrees are the same orientation, so a short-way rotation would stand still; the angle
// itself has to be advanced. A quarter of the second gives 90 degrees, facing +x, and half of it
// 180, facing -z.
TEST_F(tween_Objects, RotateBySpinsPastAFullTurn) {
    tw::Id id = tw::rotate_by(*box, {0, 360, 0}, 1.0f);
    tw::set_loops(id, -1, false);
    run(0.25f);
    EXPECT_NEAR(box->transform().forward().x, 1.0f, 0.03f) << "a quarter turn after a quarter second";
    run(0.25f);
    EXPECT_NEAR(box->transform().forward().z, -1.0f, 1e-3f);
}

// The timeline is move 0 to 0.5 s, pause to 1.0, scale to 1.5, checked at 0.55, 0.95 and 1.55 s.
// Both parts are made as ordinary tweens and appended before the next frame, so the scale must not
// run on its own.
TEST_F(tween_Objects, SequencePlaysItsPartsOneAfterAnother) {
    std::vector<std::string> order;
    tw::Id seq = tw::sequence(*world);
    tw::Id first = tw::move(*box, {10, 0, 0}, 0.5f);
    tw::Id second = tw::scale(*box, {2, 2, 2}, 0.5f);
    tw::append(seq, first);
    tw::append_interval(seq, 0.5f);
    tw::append(seq, second);
    tw::on_complete(seq, [&] { order.push_back("seq"); });
    run(0.55f);
    EXPECT_NEAR(x(), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(box->transform().local_scale().x, 1.0f) << "the scale waits for the move and the pause";
    run(0.4f);
    EXPECT_FLOAT_EQ(box->transform().local_scale().x, 1.0f);
    run(0.6f);
    EXPECT_NEAR(box->transform().local_scale().x, 2.0f, 1e-3f);
    EXPECT_EQ(order, std::vector<std::string>{"seq"});
}

// The part takes 1 s for its two passes, so the sequence takes 2 s. The box is at 10 at 0.5 and
// 1.5 s, and at 0 at 1 s and from 2 s on.
TEST_F(tween_Objects, SequenceYoyoAndAPartsOwnLoops) {
    tw::Id seq = tw::sequence(*world);
    tw::Id part = tw::move(*box, {10, 0, 0}, 0.5f);
    tw::set_loops(part, 2, true);  // a part plays its passes inside the sequence: there and back
    tw::append(seq, part);
    tw::set_loops(seq, 2, false);
    run(0.5f);
    EXPECT_NEAR(x(), 10.0f, 1e-3f);
    run(0.5f);
    EXPECT_NEAR(x(), 0.0f, 1e-3f);
    run(0.5f);
    EXPECT_NEAR(x(), 10.0f, 1e-3f) << "the sequence's second pass";
    run(1.0f);
    EXPECT_NEAR(x(), 0.0f, 1e-3f);
    EXPECT_FALSE(tw::is_active(seq));
}

// The unknown name is not refused: the fade runs, and red is near 0.5 at half time, where InQuad
// would give 0.75. Alpha is 1 at both ends and must not drift.
TEST_F(tween_Objects, ColorFadesAMaterialAndAnUnknownEaseFallsBackToLinear) {
    auto m = std::make_shared<engine::Material>();
    m->color = {1, 1, 1, 1};
    tw::color(m, {0, 0, 0, 1}, 1.0f, "NoSuchEase");
    run(0.5f);
    EXPECT_NEAR(m->color.r, 0.5f, 0.02f);
    run(0.6f);
    EXPECT_NEAR(m->color.r, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m->color.a, 1.0f);
}

TEST_F(tween_Objects, CompleteJumpsToTheEnd) {
    int done = 0;
    tw::Id id = tw::move(*box, {4, 0, 0}, 10.0f);
    tw::on_complete(id, [&] { ++done; });
    run(0.1f);
    // No frame runs between this call and the checks, so both the end value and the callback must
    // happen inside complete().
    tw::complete(id);
    EXPECT_NEAR(x(), 4.0f, 1e-5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw::is_active(id));
}

// Exactly one line is expected: the refused move logs it, while the calls on kNone have to stay
// silent.
TEST(tween_NoService, TweensInAWorldWithoutTheAnimationServiceAreRefusedAndLogged) {
    engine::World w(".");
    std::vector<std::string> lines;
    w.trace().set_observer([&](const std::string& l) { lines.push_back(l); });
    auto* o = w.create_object("o");
    EXPECT_EQ(tw::move(*o, {1, 0, 0}, 1.0f), tw::kNone);
    tw::set_loops(tw::kNone, 2, true);
    tw::kill(tw::kNone);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no animation service"), std::string::npos);
}

}  // namespace
