// The ball launchers: the launch schedule and table of each level, effects and
// animations only for the first four points, the level-8 propeller, the balls'
// bounce and removal, and the capped spawner.
#include <gmock/gmock.h>

#include "game/core/tags.hpp"
#include "game/levels/fruitjump.hpp"
#include "game/levels/topcounter.hpp"
#include "game/levels/topmanager.hpp"
#include "tests/obstacles/obstacle_fixture.hpp"

using namespace obstacles_test;
using engine::Vec3;

namespace {

// The scene gives effect spots to indexes 0 to 3 alone, so points 4 and 5 are the ones whose
// launches must come without an effect.
constexpr int kPoints = 6;

// A launcher over a floor: six launch points across x (the first four with effect spots
// and animations) and a propeller.
json launcher_scene(int level) {
    json points = json::array(), fx = json::array(), refs = json::array();
    // The points stand 6 apart at x = -15, -9, -3, 3, 9 and 15, which lets a test tell them apart
    // by distance. The refs hold scene paths, so the names here have to match the "Points" child
    // assembled in the return value.
    for (int i = 0; i < kPoints; ++i) {
        points.push_back({{"name", "p" + std::to_string(i)}, {"position", {-15 + 6 * i, 30, 60}},
                          {"rotation", {-30, 0, 0}}});
        refs.push_back("Launcher/Points/p" + std::to_string(i));
    }
    for (int i = 0; i < 4; ++i)
        fx.push_back({{"name", "fx" + std::to_string(i)}, {"position", {-15 + 6 * i, 30, 60}},
                      {"components", json::array({{{"type", "Animation"}}})}});
    json launcher = {{"type", "topmanager"}, {"levelint", level}, {"forcefloat", 12000},
                     {"BallPrefab", {"prefabs/balls/ball_red", "prefabs/balls/ball_blue"}},
                     {"BallPoints", refs}, {"topparticle", {"prefabs/balls/launch_effect"}},
                     {"pervane", "Launcher/Propeller"}, {"pervanerot", 2.0}};
    for (int i = 0; i < 4; ++i) {
        // The component's fields count from 1 and the effect objects from 0: particle1 and
        // top1anim both refer to fx0, and particle4 and top4anim to fx3.
        launcher["particle" + std::to_string(i + 1)] = "Launcher/Effects/fx" + std::to_string(i);
        launcher["top" + std::to_string(i + 1) + "anim"] = "Launcher/Effects/fx" + std::to_string(i);
    }
    return {{"name", "Launcher"},
            {"components", json::array({launcher})},
            {"children", json::array({{{"name", "Points"}, {"children", points}},
                                      {{"name", "Effects"}, {"children", fx}},
                                      {{"name", "Propeller"}, {"position", {0, 20, 70}}}})}};
}

class BallsTest : public StageTest {
protected:
    // One observed launch. Its values are read from the ball and the launcher after the launch,
    // because the test looks at the component from outside, once per frame.
    struct Launch {
        double t;
        int point;
        bool effect;            // a new launch effect came with it
        float turned_from_point;  // degrees between the ball and its launch point one step later
        float scale;
    };
    // Call this before watch(), which reads tm. It returns void because ASSERT_NE can be used only
    // in functions that do.
    void arm(int level) {
        stage(json::array({launcher_scene(level)}), level);
        tm = world().find("Launcher")->get_component<game::topmanager>();
        ASSERT_NE(tm, nullptr);
    }
    // Runs `seconds`, noting each launch at the frame after it.
    std::vector<Launch> watch(float seconds) {
        std::vector<Launch> out;
        // Starting from the current ball, not from null, keeps a ball launched before the call
        // from being counted as a new one.
        engine::GameObject* last = tm->Spawned.get();
        engine::Ref<engine::GameObject> last_fx = tm->newparticle;
        // 50 frames make a second, so a call with 10 s runs 500 frames.
        const int frames_to_run = int(seconds * 50);
        for (int f = 0; f < frames_to_run; ++f) {
            EXPECT_TRUE(frames(1));
            engine::GameObject* ball = tm->Spawned.get();
            // A launch is recognised by a change of the Spawned object. With one look per frame,
            // at most one launch per frame can be noted.
            if (!ball || ball == last) continue;
            Launch l{world().time().time, -1, tm->newparticle.get() != last_fx.get(), 0, ball->transform().local_scale().x};
            float best = 1e9f;
            // The launch point is found as the one nearest to the ball, which works because the
            // ball is looked at right after its launch, before it can travel far.
            for (int i = 0; i < kPoints; ++i) {
                float d = (tm->BallPoints[size_t(i)]->transform().position() - ball->transform().position()).length();
                if (d < best) best = d, l.point = i;
            }
            // Compared with the point's own rotation, so the points' pitch of -30 degrees does not
            // count as turning.
            l.turned_from_point = engine::angle(tm->BallPoints[size_t(l.point)]->transform().rotation(),
                                                ball->transform().rotation());
            out.push_back(l);
            last = ball;
            // Updated at launches alone, so the next ball's effect is compared with the one
            // current at the previous launch. An unchanged newparticle then means a launch without
            // effect.
            last_fx = tm->newparticle;
        }
        return out;
    }
    game::topmanager* tm = nullptr;
};

// One row of expectations per level. A level with a fixed interval has equal minimum and maximum.
struct Schedule {
    int level;
    float first;             // seconds after load
    float interval_min, interval_max;
    float scale;             // the ball's scale (template 2 x the level's factor)
    bool random_orientation;
};

class LaunchSchedule : public BallsTest, public ::testing::WithParamInterface<Schedule> {};

TEST_P(LaunchSchedule, FollowsTheLevelsTable) {
    const Schedule s = GetParam();
    arm(s.level);
    const double loaded = world().time().time;
    // The 8 s after the first launch leave room for at least three even at the longest interval:
    // level 4 with gaps of 2.5 s still launches at 5, 7.5, 10 and 12.5 s, within its 13 s.
    auto launches = watch(s.first + 8);
    ASSERT_GE(launches.size(), 3u);
    // Launches are seen on frame boundaries 0.02 s apart, so the start may be off by three frames
    // and each gap below by one and a half.
    EXPECT_NEAR(launches[0].t - loaded, s.first, 0.06);
    for (size_t k = 1; k < launches.size(); ++k) {
        const double gap = launches[k].t - launches[k - 1].t;
        EXPECT_GE(gap, s.interval_min - 0.03) << k;
        EXPECT_LE(gap, s.interval_max + 0.03) << k;
    }
    int turned = 0;
    for (const Launch& l : launches) {
        EXPECT_NEAR(l.scale, s.scale, 1e-4f);
        EXPECT_EQ(l.effect, l.point < 4) << "point " << l.point;
        if (l.turned_from_point > 20) ++turned;
        if (!s.random_orientation) {
            EXPECT_LT(l.turned_from_point, 10.0f);
        }
    }
    if (s.random_orientation) {
        // One ball may miss the 20 degree mark, since a random orientation can happen to fall
        // close to that of the launch point.
        EXPECT_GE(turned, int(launches.size()) - 1);
    }
    // The loop establishes that some launch had an effect before newparticle is read. The object
    // checked is the launcher's latest effect, whichever launch l describes, and the check is
    // skipped if points 4 and 5 took all launches.
    for (const Launch& l : launches)
        if (l.effect) {
            EXPECT_EQ(tm->newparticle->transform().local_scale().x, s.level == 3 ? 1.0f : 2.1f);
            break;
        }
}

// With a template scale of 2 the level factors are 2 for level 3 (4.0), 1.7 for level 4 (3.4) and
// 2.5 for level 8 (5.0).
INSTANTIATE_TEST_SUITE_P(Levels, LaunchSchedule,
                         ::testing::Values(Schedule{3, 2, 1.5f, 1.5f, 4.0f, false},
                                           Schedule{4, 5, 2.0f, 2.5f, 3.4f, true},
                                           Schedule{8, 7, 2.0f, 2.5f, 5.0f, true}));

TEST_F(BallsTest, OtherLevelsLaunchNothingAndKeepThePropellerStill) {
    for (int level : {1, 5}) {
        arm(level);
        // Kept as a copy, so it still holds the starting rotation when the propeller is looked up
        // again after the run.
        const engine::Quat still = world().find("Launcher/Propeller")->transform().rotation();
        // Nine seconds go past the latest first launch in the schedule table, 7 s on level 8, so a
        // launcher following any of its rows would have fired.
        ASSERT_TRUE(run(9));
        EXPECT_FALSE(tm->Spawned) << level;
        EXPECT_TRUE(world().find_all_with_tag(game::tags::jumpball).empty());
        EXPECT_LT(engine::angle(still, world().find("Launcher/Propeller")->transform().rotation()), 1e-3f);
        // The framework sets up once per test, so the loop does it by hand to give each level a
        // fresh world. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(BallsTest, LevelEightPropellerTurnsPerFrameNotPerSecond) {
    arm(8);
    engine::GameObject* p = world().find("Launcher/Propeller");
    const Vec3 r0 = p->transform().right();
    ASSERT_TRUE(frames(10));
    EXPECT_NEAR(engine::angle(r0, p->transform().right()), 20, 0.01f) << "2 degrees in each of 10 frames";
    EXPECT_NEAR(engine::dot(p->transform().forward(), Vec3::forward()), 1, 1e-5f) << "about its forward axis";
    // Turning by -20 degrees about the forward axis takes the right vector to a height of -sin 20,
    // about -0.34. The angle check above would pass for either sense.
    EXPECT_LT(p->transform().right().y, 0) << "the negative sense";
}

// Removal keeps pace with the launches: over a minute of level 3 the number alive stays small.
TEST_F(BallsTest, BallsLeavingTheCourseAreRemovedSoTheirNumberStaysBounded) {
    // A trigger slab below the floor, stretched far beyond the launcher in x and z, so balls that
    // roll off the course pass into it and meet its destroyer.
    json below = {{"name", "Below"}, {"position", {0, -15, 100}}, {"scale", {300, 4, 600}},
                  {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "destroyer"}}})}};
    stage(json::array({launcher_scene(3), below}), 3);
    size_t peak = 0;
    const int frames_to_run = 60 * 50;
    for (int f = 0; f < frames_to_run; ++f) {
        ASSERT_TRUE(frames(1));
        peak = std::max(peak, world().find_all_with_tag(game::tags::jumpball).size());
    }
    // Counted from the trace, because balls already removed can no longer be found by tag.
    size_t launched = 0;
    for (auto& e : events("spawn"))
        if (e["tag"] == "jumpball") ++launched;
    // From 2 s on, one ball every 1.5 s gives 39 launches in 60 s: 58 / 1.5 is 38 full gaps plus
    // the first. The bound allows one fewer.
    EXPECT_GE(launched, 38u);
    // At one launch per 1.5 s, 15 balls alive correspond to a life of about 22 s each.
    EXPECT_LE(peak, 15u);
    EXPECT_LT(world().find_all_with_tag(game::tags::jumpball).size(), launched / 2);
}

// --- the balls ---

class BallBounce : public StageTest {
protected:
    engine::GameObject* drop(Vec3 at) {
        engine::GameObject* b = world().instantiate(world().prefab("prefabs/balls/ball_red"), at, engine::Quat::identity());
        // The velocity is purely horizontal, so the ball begins by falling and its first rise
        // comes from a bounce.
        b->get_component<engine::Rigidbody>()->set_velocity({2, 0, 0});
        return b;
    }
    // Apex heights of the ball's flights over `seconds`.
    std::vector<float> apexes(engine::GameObject* b, float seconds) {
        std::vector<float> out;
        float prev_vy = 0;
        probe->on_step = [&] {
            float vy = b->get_component<engine::Rigidbody>()->velocity().y;
            if (prev_vy > 0 && vy <= 0) out.push_back(b->transform().position().y);
            prev_vy = vy;
        };
        EXPECT_TRUE(run(seconds));
        probe->on_step = nullptr;
        return out;
    }
};

TEST_F(BallBounce, BouncesToTheSameHeightFromAnyDrop) {
    stage();
    engine::GameObject* high = drop({-10, 14, 20});
    engine::GameObject* low = drop({10, 3, 20});
    auto* jump = high->get_component<game::fruitjump>();
    // A force acting for one step changes the speed by force times step over mass, so this is the
    // upward speed a bounce should give.
    const float hop = jump->jumpforce * kStep / high->get_component<engine::Rigidbody>()->mass();
    std::vector<float> a, b;
    float prev_a = 0, prev_b = 0;
    probe->on_step = [&] {
        float va = high->get_component<engine::Rigidbody>()->velocity().y;
        float vb = low->get_component<engine::Rigidbody>()->velocity().y;
        // An apex is the step where the vertical speed goes from positive to zero or below. The
        // previous speed starts at 0, so the first fall from the drop height is not recorded.
        if (prev_a > 0 && va <= 0) a.push_back(high->transform().position().y);
        if (prev_b > 0 && vb <= 0) b.push_back(low->transform().position().y);
        prev_a = va, prev_b = vb;
    };
    ASSERT_TRUE(run(8));
    // The hook refers to local variables of this test and must be gone before they are.
    probe->on_step = nullptr;
    ASSERT_GE(a.size(), 3u);
    ASSERT_GE(b.size(), 3u);
    const float radius = high->transform().lossy_scale().x * 0.5f;
    for (float y : a) EXPECT_NEAR(y, a.front(), 0.05f);
    // The low ball is compared with the high one's first apex, which shows that drops from 14 and
    // from 3 end in the same hop.
    for (float y : b) EXPECT_NEAR(y, a.front(), 0.05f);
    // The centre rests one radius above the floor, so that is taken off before comparing with v *
    // v / (2 g). A hop speed of 10, for example, rises 100 / 19.62, about 5.1.
    EXPECT_NEAR(a.front() - radius, hop * hop / (2 * 9.81f), 0.4f) << "the hop from one step of jumpforce";
}

TEST_F(BallBounce, CheeseThrowsTheBallAwayFromTheContact) {
    stage();
    engine::GameObject* b = drop({0, 30, 20});
    auto* body = b->get_component<engine::Rigidbody>();
    // Without gravity or a starting speed, whatever the body does afterwards comes from the throw.
    body->set_use_gravity(false);
    body->set_velocity({});
    engine::GameObject* cheese = zone("cheese", {0, 40, 20});
    engine::Collision c = touch(*cheese);
    // The contact is moved to one unit right of the ball while the cheese itself is 10 above it. A
    // throw along -x with no vertical part therefore shows that the contact point sets the
    // direction, not the cheese's position.
    c.contacts.front().point = b->transform().position() + Vec3(1, 0, 0);
    b->get_component<game::fruitjump>()->on_collision_enter(c);
    // The handler is called directly, and its force turns into velocity when the body is next
    // stepped.
    ASSERT_TRUE(frames(2));
    EXPECT_NEAR(body->velocity().x, -10000 * kStep / body->mass(), 0.01f);
    EXPECT_NEAR(body->velocity().y, 0, 0.01f);
}

TEST_F(BallBounce, TopDestroyBodiesRemoveTheBall) {
    json stop = {{"name", "Stop"}, {"tag", "topdestroy"}, {"position", {0, 1, 40}}, {"scale", {20, 2, 2}},
                 {"components", json::array({{{"type", "BoxCollider"}}})}};
    stage(json::array({stop}));
    // A Ref reads as false once its object is destroyed, which a plain pointer could not show. At
    // a sideways speed of 2 the ball drifts about 3 in 1.5 s, so it still comes down on the 20
    // wide body.
    engine::Ref<engine::GameObject> b = drop({0, 6, 40});
    ASSERT_TRUE(run(1.5f));
    EXPECT_FALSE(b);
}

// --- the capped spawner ---

class CappedSpawner : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // topeksi is static and outlives the world, so a request left pending by one test would
        // reach the next spawner. It is cleared on both sides of each test.
        game::topcounter::topeksi = false;
    }
    void TearDown() override {
        game::topcounter::topeksi = false;
        StageTest::TearDown();
    }
    game::topcounter* make(int total) {
        json points = json::array({{{"name", "a"}, {"position", {-5, 20, 60}}}, {{"name", "b"}, {"position", {5, 20, 60}}},
                                   {{"name", "c"}, {"position", {0, 20, 70}}}});
        // Three launch positions but two effect positions: "c" has no effect spot of its own.
        json spawner = {{"name", "Spawner"},
                        {"components", json::array({{{"type", "topcounter"},
                                                     {"topposes", {"Spawner/a", "Spawner/b", "Spawner/c"}},
                                                     {"topprefab", "prefabs/balls/ball_red"},
                                                     {"topparticle", "prefabs/balls/launch_effect"},
                                                     {"toppartpos1", "Spawner/a"}, {"toppartpos2", "Spawner/b"},
                                                     {"toptotal", total}}})},
                        {"children", points}};
        stage(json::array({spawner}));
        return world().find("Spawner")->get_component<game::topcounter>();
    }
    size_t balls() { return world().find_all_with_tag(game::tags::jumpball).size(); }
};

TEST_F(CappedSpawner, FullSpawnerLaunchesNothingButAnswersEachRequestWithOneBall) {
    auto* s = make(2);
    // Two calls reach the total of 2, and the third must then change nothing.
    s->topkontorol();
    s->topkontorol();
    EXPECT_EQ(s->topsayi, 2);
    s->topkontorol();
    EXPECT_EQ(s->topsayi, 2);
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(balls(), 2u);
    for (int request = 1; request <= 3; ++request) {
        // Raising the flag is the whole request. The spawner takes it up within one frame and
        // lowers it again, so the balls go 3, 4, 5 while topsayi stays at 2.
        game::topcounter::topeksi = true;
        ASSERT_TRUE(frames(1));
        EXPECT_FALSE(game::topcounter::topeksi);
        EXPECT_EQ(s->topsayi, 2);
        EXPECT_EQ(balls(), 2u + request);
    }
    for (auto* b : world().find_all_with_tag(game::tags::jumpball))
        EXPECT_NEAR(b->transform().local_scale().x, 7, 1e-4f);
}

TEST_F(CappedSpawner, ReAimingDoesNotAccumulatePitch) {
    // The total is far above the 40 calls below, so the cap does not stop the spawner from aiming.
    auto* s = make(1000);
    for (int k = 0; k < 40; ++k) {
        s->topkontorol();
        for (const char* p : {"Spawner/a", "Spawner/b", "Spawner/c"}) {
            float pitch = world().find(p)->transform().local_euler_angles().x;
            // Euler angles may be reported in 0 to 360, so 350 is read as -10 before the
            // comparison.
            if (pitch > 180) pitch -= 360;
            // The same narrow range must hold after each of the 40 calls. Turning a point further
            // from its previous pitch would let the angles wander out of it.
            EXPECT_GE(pitch, -10.3f) << p;
            EXPECT_LE(pitch, 9.3f) << p;
        }
    }
}

}  // namespace
