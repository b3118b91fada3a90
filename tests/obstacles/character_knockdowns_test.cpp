// The knock-down family, the recovery calls and which cancel which, the timed
// push of the side bumpers (also two overlapping ones), and the return to the
// checkpoint, on a character standing on a frictionless floor.
#include <gmock/gmock.h>

#include "engine/anim/components.hpp"
#include "game/levels/jump_bounce.hpp"
#include "tests/obstacles/obstacle_fixture.hpp"

using namespace obstacles_test;
using game::CharacterControls;
using engine::Vec3;

namespace {

class KnockdownTest : public StageTest {
protected:
    // With fresh_stage false the caller must have built the stage already, which lets several
    // characters share one world. The camera values are markers: 99 is set so that a test can see
    // whether a recovery writes rotspeed.
    CharacterControls* ready(int level = 1, Vec3 at = {0, 0.3f, 0}, bool fresh_stage = true) {
        if (fresh_stage) stage();
        auto* c = spawn(at, level);
        settle(c);
        cam = world().find("Camera Holder")->get_component<game::CameraManager>();
        cam->inrot = true;
        cam->rotspeed = 99;
        return c;
    }
    // Steps until `done` holds (at most `limit` steps); the number of steps taken, or -1.
    int steps_until(std::function<bool()> done, int limit = 200) {
        // Steps are counted by the probe while frames(1) advances the world. A condition that
        // already holds returns 0, so callers asserting a result above 0 reject both a timeout and
        // a state that was there from the start.
        int n = 0;
        probe->on_step = [&] { ++n; };
        while (!done() && n < limit && frames(1)) {}
        // The hook refers to the local counter, so it is removed before the function returns.
        probe->on_step = nullptr;
        return done() ? n : -1;
    }
    game::CameraManager* cam = nullptr;
};

// --- the family, member by member ---

struct Member {
    // The expected state right after the hit, and what the recovery does to the camera. Each hit
    // is a direct call, so no collision takes part.
    const char* name;
    int level;
    std::function<void(CharacterControls&)> hit;
    bool knocked_down;
    unsigned constraints;
    bool camera_inrot_after;
    const char* recovery;        // "" for none
    // Stands for the pain and the kick sound together, which play or stay silent as a pair here.
    bool pain;
    bool camera_reset_on_recovery;
};

class Family : public KnockdownTest, public ::testing::WithParamInterface<Member> {};

TEST_P(Family, FreesTheBodyAndGetsUpByItsOwnCall) {
    const Member& m = GetParam();
    auto* c = ready(m.level);
    // Set by hand because no contact has filled it in, and some members take their direction from
    // it.
    c->hitDir = {1, 0, 0};
    m.hit(*c);
    EXPECT_EQ(c->inbounce, m.knocked_down);
    EXPECT_EQ(c->rb->constraints(), m.constraints);
    EXPECT_EQ(cam->inrot, m.camera_inrot_after);
    EXPECT_EQ(c->painsound->is_playing(), m.pain);
    EXPECT_EQ(c->kicksound->is_playing(), m.pain);
    const std::string recovery = m.recovery;
    // Checks the whole set of calls, so a member that scheduled a second recovery besides its own
    // would fail too.
    for (const char* call : {"beklekalk", "beklekalkcandy", "bekle7kalk", "beklewallkalk", "beklekickkalk"})
        EXPECT_EQ(c->is_invoking(engine::Name(call)), recovery == call) << call;

    // Several members leave inrot true, which would look like a reset by the recovery. Turning it
    // off first makes the recovery's own write visible.
    cam->inrot = false;
    // Long enough for the slowest recovery in the table, beklekalk at 1.5 s.
    ASSERT_TRUE(run(1.6f));
    if (recovery.empty()) {
        // This branch is for loserkick, the one row without a recovery: its body stays free.
        EXPECT_EQ(c->rb->constraints(), engine::ConstraintsNone) << "nothing gives the body back";
        return;
    }
    EXPECT_FALSE(c->inbounce);
    EXPECT_EQ(c->rb->constraints(), engine::FreezeRotation);
    EXPECT_EQ(cam->inrot, m.camera_reset_on_recovery);
    // A recovery that leaves the camera alone keeps the marker 99 from ready().
    EXPECT_EQ(cam->rotspeed, m.camera_reset_on_recovery ? cam->rotmin : 99.0f);
}

// At namespace scope, so the lambdas in the table can use it without capturing it.
const Vec3 kRight{1, 0, 0};
// kick and loserkick free the body without marking it knocked down. The candy bar keeps x and z
// frozen so the body can turn about y, and its recovery call depends on the level. swingballkick
// is the one row whose recovery runs but leaves the camera as it is.
INSTANTIATE_TEST_SUITE_P(
    Members, Family,
    ::testing::Values(
        Member{"kick", 1, [](CharacterControls& c) { c.kick(); }, false, engine::ConstraintsNone, true, "beklekalk",
               false, true},
        Member{"bombkontrol", 7, [](CharacterControls& c) { c.bombkontrol(); }, true, engine::ConstraintsNone, true,
               "beklekalk", true, true},
        Member{"playerkick", 1, [](CharacterControls& c) { c.playerkick(kRight, 5000); }, true,
               engine::ConstraintsNone, false, "beklekalk", true, true},
        Member{"pervaneplayerkick", 1, [](CharacterControls& c) { c.pervaneplayerkick(kRight, 3000); }, true,
               engine::ConstraintsNone, false, "beklekalk", true, true},
        Member{"swingballkick", 6, [](CharacterControls& c) { c.swingballkick(kRight, 2500); }, true,
               engine::ConstraintsNone, true, "beklekickkalk", true, false},
        Member{"playerballkick", 3, [](CharacterControls& c) { c.playerballkick(); }, true, engine::ConstraintsNone,
               true, "beklekalk", true, true},
        Member{"wallkick", 2, [](CharacterControls& c) { c.wallkick(); }, true, engine::ConstraintsNone, true,
               "beklewallkalk", true, true},
        Member{"candybar", 5, [](CharacterControls& c) { c.candybarHitPlayer(kRight * 10); }, true,
               engine::FreezeRotationX | engine::FreezeRotationZ, true, "beklekalkcandy", false, true},
        Member{"candybar_level7", 7, [](CharacterControls& c) { c.candybarHitPlayer(kRight * 10); }, true,
               engine::FreezeRotationX | engine::FreezeRotationZ, true, "bekle7kalk", false, true},
        Member{"cheesekick", 7, [](CharacterControls& c) { c.cheesekick(kRight); }, true, engine::FreezeRotationX,
               true, "beklekalk", true, true},
        Member{"loserkick", 1, [](CharacterControls& c) { c.loserkick(); }, false, engine::ConstraintsNone, true, "",
               false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The candy bar's sideways throw is the contact normal times 5, or 10 on the bomb field.
TEST_F(KnockdownTest, CandyBarThrowFollowsTheNormalNotThePush) {
    for (int level : {5, 7}) {
        auto* c = ready(level);
        // The normal points along -z and the push along x, so the two cannot be confused: the
        // throw has to appear in z, while the push of 30 shows up in pushForce alone.
        c->hitDir = {0, 0, -1};
        c->candybarHitPlayer({30, 0, 0});
        EXPECT_NEAR(c->rb->velocity().z, level == 7 ? -10.0f : -5.0f, 0.05f) << level;
        EXPECT_NEAR(c->rb->velocity().x, 0.0f, 0.05f);
        EXPECT_FLOAT_EQ(c->pushForce, 30);
        // Each level needs a world of its own, and the framework's SetUp runs once per test.
        TearDown();
        SetUp();
    }
}

// Only the sideways part of a swinging ball's normal counts.
TEST_F(KnockdownTest, SwingBallWithoutSidewaysNormalKnocksDownWithoutForce) {
    stage();
    // The two characters stand 20 apart on one stage, so they get the same steps without touching
    // each other.
    auto* head_on = ready(6, {-10, 0.3f, 0}, false);
    auto* side = ready(6, {10, 0.3f, 0}, false);
    engine::GameObject* ball = zone("swingball");
    // This normal has an upward and a forward part but x = 0, so no sideways push is left. The
    // knock-down and its recovery call must still happen.
    head_on->on_collision_enter(touch(*ball, {0, 0.3f, 1}));
    side->on_collision_enter(touch(*ball, {1, 0, 0}));
    ASSERT_TRUE(run(0.3f));
    for (auto* c : {head_on, side}) {
        EXPECT_TRUE(c->inbounce);
        EXPECT_TRUE(c->is_invoking(engine::Name("beklekickkalk")));
    }
    EXPECT_LT(horizontal(head_on->rb->velocity()), 0.05f);
    EXPECT_LT(head_on->rb->angular_velocity().length(), 0.05f);
    EXPECT_GT(side->rb->velocity().x, 5.0f) << "5 from the offset, more from the push";
}

// A second candy-bar touch while knocked down is ignored: one throw, one spin.
TEST_F(KnockdownTest, TwoCandyBarTouchesGiveOneKnockDown) {
    stage();
    // "once" is the reference for "twice": equal velocities show that the extra touch added
    // nothing, without the test having to know the exact throw.
    auto* once = ready(5, {-10, 0.3f, 0}, false);
    auto* twice = ready(5, {10, 0.3f, 0}, false);
    engine::GameObject* bar = zone("candybar");
    once->on_collision_enter(touch(*bar, {1, 0, 0}));
    twice->on_collision_enter(touch(*bar, {1, 0, 0}));
    // A few frames pass so that the second touch arrives when the knock-down is already under way.
    ASSERT_TRUE(frames(3));
    twice->on_collision_enter(touch(*bar, {1, 0, 0}));
    ASSERT_TRUE(run(0.3f));
    EXPECT_NEAR(twice->rb->velocity().x, once->rb->velocity().x, 0.05f);
    // Compared by size, which leaves the sense of the spin open.
    EXPECT_NEAR(std::abs(twice->rb->angular_velocity().y), std::abs(once->rb->angular_velocity().y), 0.05f);
    // With the frames and the 0.3 s before, this comes to just over 1 s after the first touch.
    ASSERT_TRUE(run(0.8f));
    EXPECT_FALSE(twice->inbounce) << "one recovery, 1 s after the first touch";
}

TEST_F(KnockdownTest, CandyBarSpinsOnlyAboutTheVerticalAxis) {
    auto* c = ready(5);
    const Vec3 heading = c->transform().forward();
    c->hitDir = {1, 0, 0};
    c->candybarHitPlayer({10, 0, 0});
    float worst_tilt = 0;
    // The largest tilt of any step is kept, since a wobble that had settled by the end would
    // otherwise be missed.
    probe->on_step = [&] { worst_tilt = std::max(worst_tilt, tilt_of(c->game_object())); };
    // Stops before the recovery at 1 s, so the body is still spinning when its angular velocity is
    // checked.
    ASSERT_TRUE(run(0.8f));
    probe->on_step = nullptr;
    EXPECT_LT(worst_tilt, 0.5f);
    EXPECT_GT(std::abs(c->rb->angular_velocity().y), 1.0f);
    EXPECT_GT(engine::angle(heading, c->transform().forward()), 20.0f) << "it turned about y";
}

// A ball hit leaves the body free to tumble.
TEST_F(KnockdownTest, BallHitTumblesFreely) {
    auto* c = ready(3);
    c->playerballkick();
    ASSERT_TRUE(run(0.3f));
    EXPECT_GT(tilt_of(c->game_object()), 5.0f);
}

// Freezing keeps the tilt the body has; the stick rights it.
TEST_F(KnockdownTest, RecoveryFreezesTheRotationAndKeepsTheTilt) {
    auto* c = ready(1);
    c->kick();
    c->transform().set_rotation(engine::Quat::euler(0, 0, 35));
    // With no spin left, the 35 degrees set above are the body's starting tilt and not the result
    // of the kick.
    c->rb->set_angular_velocity({});
    ASSERT_GT(steps_until([&] { return c->rb->constraints() == engine::FreezeRotation; }), 0);
    // Measured at the moment of freezing, because the body is free until then and its tilt may
    // have changed from 35 degrees.
    const float at_recovery = tilt_of(c->game_object());
    EXPECT_GT(at_recovery, 10.0f);
    ASSERT_TRUE(run(1.0f));
    EXPECT_NEAR(tilt_of(c->game_object()), at_recovery, 1.0f) << "no stick, no righting";
    // Full forward stick. The second before had none and the tilt stayed, so the righting can be
    // put down to the stick.
    input({{{"t", 0}, {"axis", "Vertical"}, {"value", 1}}});
    ASSERT_TRUE(run(1.0f));
    EXPECT_LT(tilt_of(c->game_object()), 3.0f);
}

// Only two members cancel pending calls.
TEST_F(KnockdownTest, SwingBallPostponesItsOwnRecoveryCandyCancelsTheOthers) {
    auto* c = ready(6);
    c->swingballkick(kRight, 0);
    // The second hit comes at 1.0 s and the check at 1.7 s. The first recovery would have fired by
    // then, as the family test sees it done within 1.6 s, so still being down means it was
    // replaced.
    ASSERT_TRUE(run(1.0f));
    c->swingballkick(kRight, 0);
    ASSERT_TRUE(run(0.7f));
    EXPECT_TRUE(c->inbounce) << "the first recovery was cancelled";
    ASSERT_TRUE(run(1.0f));
    EXPECT_FALSE(c->inbounce);

    c->kick();
    // A long call is planted under the candy bar's own name. If the hit did not cancel it, it
    // would still be pending after the 1.1 s below, with 3.9 s to go.
    c->invoke("beklekalkcandy", 5);
    c->candybarHitPlayer(kRight);
    EXPECT_FALSE(c->is_invoking(engine::Name("beklekalk")));
    EXPECT_TRUE(c->is_invoking(engine::Name("beklekalkcandy")));
    ASSERT_TRUE(run(1.1f));
    EXPECT_FALSE(c->inbounce) << "got up after 1 s; the earlier 5 s call is gone";
    EXPECT_FALSE(c->is_invoking(engine::Name("beklekalkcandy")));
}

// A second knock-down before recovery adds a second call; the first still fires on time.
TEST_F(KnockdownTest, SecondKnockDownDoesNotPostponeTheFirstRecovery) {
    auto* c = ready(1);
    c->playerkick(kRight, 0);
    ASSERT_TRUE(run(1.0f));
    c->playerkick(kRight, 0);
    // At 1.6 s the first call, due at 1.5 s, has ended the knock-down, while the one from the
    // second kick is due at 2.5 s and still waits.
    ASSERT_TRUE(run(0.6f));
    EXPECT_FALSE(c->inbounce);
    EXPECT_TRUE(c->is_invoking(engine::Name("beklekalk")));
}

// --- the timed push of a real side bumper ---

TEST_F(KnockdownTest, SideBumperForcesAFadingPushAndGivesSteeringBack) {
    stage();
    engine::GameObject* holder = world().create_object("Bumpers");
    holder->transform().set_position({0, 0, 60});
    // The bumper is placed relative to its holder, which puts it at x = 8, z = 60 in the world.
    // The character starts 2.8 to its left on the same z and moves towards it at 8.
    engine::GameObject* bumper = place("prefabs/obstacles/side_bumper", {8, 1.5f, 0}, engine::Quat::identity(), holder);
    ASSERT_NE(bumper, nullptr);
    auto* jb = bumper->get_component<game::jump_bounce>();
    ASSERT_NE(jb, nullptr);
    // Fixed here so that the fade computed below does not depend on the prefab's value.
    jb->stunTime = 0.5f;
    auto* c = ready(1, {5.2f, 0.3f, 60}, false);
    c->rb->set_velocity({8, 0, 0});
    ASSERT_GT(steps_until([&] { return !c->canMove; }, 50), 0) << "the bumper was not touched";
    // The push is the approach speed times the bumper's force: a force of 1.5, for example, would
    // give 12. The margin allows for a speed that is not exactly 8 at the touch.
    const float push = 8 * jb->force;
    EXPECT_NEAR(c->pushForce, push, push * 0.1f);
    EXPECT_EQ(c->rb->constraints(), engine::ConstraintsNone) << "freed by kick()";
    EXPECT_TRUE(c->routine_running(engine::Name("bekletork")));

    // Per step the velocity is the push, fading linearly to zero over the stun time.
    auto v = samples(24, [&] { return c->rb->velocity(); });
    for (size_t k = 2; k < 22; ++k) {
        // With a step of 0.02 s the factor is 1 - 0.06 / 0.5 = 0.88 at k = 2 and 0.12 at k = 21.
        // The push points away from the bumper, hence the minus sign in the comparison.
        const float expected = push * std::max(0.0f, 1 - (k + 1) * kStep / 0.5f);
        EXPECT_NEAR(v[k].x, -expected, push * 0.12f) << "step " << k;
        EXPECT_NEAR(v[k].z, 0, 0.05f);
    }
    // 24 sampled steps and 4 frames make 0.56 s, just past the stun time of 0.5 s.
    ASSERT_TRUE(frames(4));
    EXPECT_TRUE(c->canMove) << "steering back when the stun time is over";
    EXPECT_FALSE(c->isStuned);
    EXPECT_EQ(c->rb->constraints(), engine::ConstraintsNone) << "the rotation is frozen only at 1.5 s";
    // Brings the time since the touch to about 1.56 s, past the recovery that kick() scheduled for
    // 1.5 s.
    ASSERT_TRUE(run(1.0f));
    EXPECT_EQ(c->rb->constraints(), engine::FreezeRotation);
}

// Two overlapping pushes: whichever ends first leaves steering off for the other.
struct Overlap {
    float first, second;   // stun times; the second begins 0.2 s after the first
};
class OverlappingPushes : public KnockdownTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(OverlappingPushes, TheLaterEndGivesSteeringBack) {
    const Overlap o = GetParam();
    auto* c = ready(1);
    c->HitPlayerforjump({-3, 0, 0}, o.first);
    ASSERT_TRUE(run(0.2f));
    c->HitPlayerforjump({-3, 0, 0}, o.second);
    // Both ends are counted from the first push. The pair 0.5 and 1.0 ends at 0.5 and 1.2 s, the
    // pair 1.0 and 0.3 at 1.0 and 0.5 s, so the second push ends first there.
    const float first_end = o.first, second_end = 0.2f + o.second;
    const float early = std::min(first_end, second_end), late = std::max(first_end, second_end);
    // 0.2 s have already run, so this stops 0.1 s after the earlier end, at 0.6 s for both pairs.
    ASSERT_TRUE(run(early + 0.1f - 0.2f));
    EXPECT_FALSE(c->canMove) << "the first end only clears the overlap mark";
    EXPECT_FALSE(c->wasStuned);
    // Keeps the same 0.1 s margin, now after the later end: 1.3 s for the first pair and 1.1 s for
    // the second.
    ASSERT_TRUE(run(late - early));
    EXPECT_TRUE(c->canMove);
    EXPECT_FALSE(c->isStuned);
}

INSTANTIATE_TEST_SUITE_P(Orders, OverlappingPushes, ::testing::Values(Overlap{0.5f, 1.0f}, Overlap{1.0f, 0.3f}));

// --- the checkpoint ---

TEST_F(KnockdownTest, KillZoneReturnKeepsARunningPushAndKnockDown) {
    auto* c = ready(1);
    c->HitPlayerforjump({-6, 0, 0}, 1.0f);
    ASSERT_TRUE(run(0.2f));
    // A turned and tilted start makes the identity rotation below evidence of a reset.
    c->transform().set_rotation(engine::Quat::euler(0, 50, 20));
    // Set directly, so the test does not depend on which hit would cause the knock-down.
    c->inbounce = true;
    c->checkPoint = {0, 0.3f, 100};
    c->LoadCheckPoint();
    EXPECT_EQ(c->transform().position(), c->checkPoint);
    EXPECT_LT(engine::angle(c->transform().rotation(), engine::Quat::identity()), 0.01f);
    EXPECT_EQ(c->rb->velocity(), Vec3());
    EXPECT_EQ(c->rb->angular_velocity(), Vec3());
    EXPECT_EQ(logs("jetset"), 1u) << "the camera is snapped behind the character";
    EXPECT_TRUE(c->inbounce) << "the knock-down goes on";
    EXPECT_FALSE(c->canMove) << "the push goes on";
    c->inbounce = false;
    auto v = samples(3, [&] { return c->rb->velocity(); });
    // The return zeroes the velocity, so any speed now has been written again by the push. About a
    // quarter of its 1 s is over, which leaves roughly -4.4 of the original -6, well beyond the
    // bound.
    EXPECT_LT(v[2].x, -1.0f) << "the fading push still drives the body at the checkpoint";
}

}  // namespace
