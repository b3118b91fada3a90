// The player's character on a bare floor: braking, run speed, air control,
// the fall-speed cap, jumps and turning, before and after the release.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/player/CharacterControls.hpp"
#include "race_fixture.hpp"
#include "scratch_scenes.hpp"

using namespace game_start;
using game::CharacterControls;

namespace {

// Runs a callback at the start of every physics step, before the character's own step.
class StepProbe : public engine::Component {
public:
    std::function<void()> on_step;
    void fixed_update() override {
        if (on_step) on_step();
    }
};
ENGINE_COMPONENT(StepProbe)

constexpr float kStep = 0.02f;
constexpr float kEngineGravity = 9.81f;

float horizontal(engine::Vec3 v) { return std::hypot(v.x, v.z); }

class CharacterTest : public RaceTest {
protected:
    // A floor (on `floor_layer`), the camera rig the character steers by, and the stick pointer.
    // The floor is as slippery as the runners themselves, so only the movement step brakes.
    void stage(int floor_layer = 17) {
        boot(1, {}, 50);
        json floor = floor_slab(400, 60);
        floor["layer"] = floor_layer;
        floor["components"][0]["material"] = "runner";
        json scene = {{"name", "stage"},
                      {"objects",
                       json::array({floor,
                                    {{"name", "Camera Holder"},
                                     {"components", json::array({{{"type", "CameraManager"},
                                                                  {"inobserver", false},
                                                                  {"camdragtransform", "Camera Holder/pivot"}}})},
                                     {"children", json::array({{{"name", "pivot"}}})}},
                                    {{"name", "Pointer"}, {"components", json::array({{{"type", "pointerfollow"}}})}}})}};
        load_scratch(scene, 1, "stage");
        ASSERT_TRUE(frames(1)) << world().error();
        probe = world().create_object("probe")->add_component<StepProbe>();
    }
    // The player's template at `at`, set up for `level`; released unless told otherwise.
    CharacterControls* spawn(engine::Vec3 at = {0, 0.3f, 0}, int level = 1, bool release = true) {
        engine::GameObject* o = world().instantiate(world().prefab("prefabs/player"), at, engine::Quat::identity());
        EXPECT_NE(o, nullptr);
        auto* c = o->get_component<CharacterControls>();
        c->levelint = level;
        EXPECT_TRUE(frames(1));
        if (release) c->startmove();
        return c;
    }
    // Values of `read` at the start of each of the next `steps` physics steps (before the character's step).
    template <class F>
    auto samples(int steps, F read) {
        std::vector<decltype(read())> out;
        probe->on_step = [&] { out.push_back(read()); };
        while (int(out.size()) < steps && frames(1)) {}
        probe->on_step = nullptr;
        return out;
    }
    std::vector<engine::Vec3> velocities(CharacterControls* c, int steps) {
        return samples(steps, [c] { return c->rb->velocity(); });
    }
    StepProbe* probe = nullptr;
};

TEST_F(CharacterTest, ReleasedStickOnTheGroundBrakesByTheFactorOnePointOneEachStep) {
    stage();
    auto* c = spawn();
    ASSERT_TRUE(run(0.5f));  // settle on the floor
    ASSERT_TRUE(c->IsGrounded());
    engine::Quat heading = c->transform().rotation();
    c->rb->set_velocity({6, 0, 3});
    auto v = velocities(c, 12);
    for (size_t k = 1; k < v.size(); ++k) {
        float ratio = horizontal(v[k - 1]) / horizontal(v[k]);
        EXPECT_NEAR(ratio, 1.1f, 0.01f) << "step " << k;
    }
    EXPECT_LT(engine::angle(heading, c->transform().rotation()), 0.01f) << "no stick, no turn";

    static const engine::Name run_param("run");
    ASSERT_TRUE(c->melloanimator);
    EXPECT_TRUE(c->melloanimator->get_bool(run_param)) << "still sliding: still running";
    ASSERT_TRUE(run(3.0f));
    EXPECT_FALSE(c->melloanimator->get_bool(run_param)) << "at rest the run animation stops";
}

// Any deflection of the stick runs at the full `speed`.
class RunSpeed : public CharacterTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(RunSpeed, ReachesTheRunSpeedWhateverTheDeflection) {
    stage();
    auto* c = spawn();
    auto [h, v] = GetParam();
    input({{{"t", 0}, {"axis", "Horizontal"}, {"value", h}}, {{"t", 0}, {"axis", "Vertical"}, {"value", v}}});
    ASSERT_TRUE(run(1.5f));
    engine::Vec3 vel = c->rb->velocity();
    EXPECT_NEAR(horizontal(vel), c->speed, 0.15f);
    engine::Vec3 wanted = engine::Vec3(h, 0, v).normalized();
    EXPECT_NEAR(vel.x / horizontal(vel), wanted.x, 0.02f);
    EXPECT_NEAR(vel.z / horizontal(vel), wanted.z, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Deflections, RunSpeed,
                         ::testing::Values(std::pair{0.0f, 1.0f}, std::pair{0.0f, 0.5f}, std::pair{0.0f, 0.15f},
                                           std::pair{0.3f, 0.3f}, std::pair{-1.0f, 0.0f}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(CharacterTest, ReleasedStickInTheAirBrakesAtMostTenPerStepPerAxis) {
    stage();
    auto* c = spawn({0, 120, 0});
    c->rb->set_velocity({25, 0, -14});
    auto v = velocities(c, 6);
    for (size_t k = 1; k < v.size(); ++k) {
        EXPECT_LE(std::fabs(v[k].x - v[k - 1].x), 10.0f + 1e-3f) << "step " << k;
        EXPECT_LE(std::fabs(v[k].z - v[k - 1].z), 10.0f + 1e-3f) << "step " << k;
    }
    EXPECT_NEAR(v[1].x, 15, 1e-3) << "the full 10 while far from the target";
    EXPECT_NEAR(v[1].z, -4, 1e-3);
    EXPECT_NEAR(horizontal(v.back()), 0, 1e-3) << "stopped within a few steps";
}

TEST_F(CharacterTest, FallSpeedNeverPassesTheCapAtTheTest) {
    stage();
    auto* c = spawn({0, 300, 0});
    auto v = velocities(c, 150);  // 3 s: uncapped this would be about -59
    // The cap is set in the step; that step's own gravity comes on top once.
    float floor = -(c->maxFallSpeed + (kEngineGravity + c->gravity) * kStep) - 1e-3f;
    for (auto& s : v) EXPECT_GE(s.y, floor);
    EXPECT_NEAR(v.back().y, floor, 0.01f) << "it falls at the cap";
}

// Holding Jump re-jumps every frame while the ray still reaches a floor on layer 17.
struct JumpCase {
    int floor_layer;
    int hold_frames;
    int min_jumps, max_jumps;
};
class HeldJump : public CharacterTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(HeldJump, RepeatsWhileTheRayReachesTheFloor) {
    const JumpCase& jc = GetParam();
    stage(jc.floor_layer);
    auto* c = spawn();
    ASSERT_TRUE(run(0.5f));
    size_t before = logs("ziplaaa");
    input({{{"t", 0}, {"button", "Jump"}, {"down", true}},
           {{"t", (jc.hold_frames + 0.5) * kStep}, {"button", "Jump"}, {"down", false}}});
    ASSERT_TRUE(frames(jc.hold_frames + 30));
    int jumps = int(logs("ziplaaa") - before);
    EXPECT_GE(jumps, jc.min_jumps);
    EXPECT_LE(jumps, jc.max_jumps);
    (void)c;
}

INSTANTIATE_TEST_SUITE_P(Floors, HeldJump,
                         ::testing::Values(JumpCase{17, 1, 1, 1},     // a tap jumps once
                                           JumpCase{17, 20, 2, 6},    // held: again while still in reach
                                           JumpCase{0, 20, 0, 0}),    // the ray sees layer 17 only
                         [](const auto& info) {
                             return "layer" + std::to_string(info.param.floor_layer) + "_held" +
                                    std::to_string(info.param.hold_frames);
                         });

struct LevelJump {
    int level;
    float vy_factor;   // of jumpfloat
    bool z_replaced;   // level 1 replaces world z by jumpfloat x 0.25
};
class JumpVelocity : public CharacterTest, public ::testing::WithParamInterface<LevelJump> {};

TEST_P(JumpVelocity, SetsTheLevelsVerticalSpeedAndKeepsOrReplacesZ) {
    const LevelJump& lj = GetParam();
    stage();
    auto* c = spawn({0, 0.3f, 0}, lj.level);
    // Running sideways: x carries the run speed, z is zero.
    input({{{"t", 0}, {"axis", "Horizontal"}, {"value", 1}}});
    ASSERT_TRUE(run(1.0f));
    ASSERT_TRUE(c->IsGrounded());
    input({{{"t", 0}, {"axis", "Horizontal"}, {"value", 1}}, {{"t", 0}, {"button", "Jump"}, {"down", true}}});
    size_t before = logs("ziplaaa");
    while (logs("ziplaaa") == before) ASSERT_TRUE(frames(1));
    engine::Vec3 v = c->rb->velocity();  // right after the frame's jump, before the next step
    EXPECT_NEAR(v.y, c->jumpfloat * lj.vy_factor, 1e-3);
    EXPECT_NEAR(v.x, c->velocity.x, 1e-3) << "x is kept";
    EXPECT_GT(v.x, c->speed * 0.9f);
    float expected_z = lj.z_replaced ? c->jumpfloat * 0.25f : c->velocity.z;
    EXPECT_NEAR(v.z, expected_z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Levels, JumpVelocity,
                         ::testing::Values(LevelJump{1, 1.25f, true}, LevelJump{2, 1.1f, false},
                                           LevelJump{9, 1.5f, false}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// Levels 1-5, 7 and 8 turn at rotateSpeedmin (25) on "Horizontal" alone and at rotateSpeedmax otherwise.
struct TurnCase {
    int level;
    float h, v;
    const char* rate;  // which field the step uses
};
class TurnRate : public CharacterTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnRate, TurnsByTheLevelsRateTowardTheStick) {
    const TurnCase& tc = GetParam();
    stage();
    auto* c = spawn({0, 0.3f, 0}, tc.level);
    ASSERT_TRUE(run(0.3f));
    input({{{"t", 0}, {"axis", "Horizontal"}, {"value", tc.h}}, {{"t", 0}, {"axis", "Vertical"}, {"value", tc.v}}});
    ASSERT_TRUE(frames(1));  // the frame step reads the stick
    auto r = samples(2, [c] { return c->transform().rotation(); });  // one movement step in between
    engine::Quat before = r[0];
    float rate = std::string(tc.rate) == "min" ? c->rotateSpeedmin
                 : std::string(tc.rate) == "max" ? c->rotateSpeedmax
                                                  : c->rotateSpeed;
    if (std::string(tc.rate) != "own") {
        EXPECT_FLOAT_EQ(c->rotateSpeed, rate);
    }
    float wanted = engine::angle(before, engine::Quat::look_rotation(engine::Vec3(tc.h, 0, tc.v)));
    float turned = engine::angle(before, r[1]);
    EXPECT_NEAR(turned, wanted * std::min(1.0f, kStep * rate), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, TurnRate,
                         ::testing::Values(TurnCase{1, 1, 0, "min"}, TurnCase{1, 1, 1, "max"},
                                           TurnCase{4, -1, 0, "min"}, TurnCase{1, 1, -0.2f, "max"},
                                           TurnCase{9, 1, 0, "own"}),
                         [](const auto& info) {
                             return "level" + std::to_string(info.param.level) + "_" + info.param.rate + "_" +
                                    std::to_string(info.index);
                         });

// Before the release: no steering, no running, no jumping and none of the character's own gravity.
TEST_F(CharacterTest, NothingMovesItBeforeTheRelease) {
    stage();
    auto* standing = spawn({0, 0.3f, 0}, 1, false);
    auto* falling = spawn({6, 60, 0}, 1, false);
    ASSERT_TRUE(run(0.5f));
    engine::Vec3 stood = standing->transform().position();
    input({{{"t", 0}, {"axis", "Vertical"}, {"value", 1}}, {{"t", 0}, {"button", "Jump"}, {"down", true}}});
    auto v = velocities(falling, 20);
    for (size_t k = 1; k < v.size(); ++k) EXPECT_NEAR(v[k].y - v[k - 1].y, -kEngineGravity * kStep, 1e-3);
    EXPECT_NEAR(horizontal(falling->rb->velocity()), 0, 1e-4);
    EXPECT_LT(engine::distance(standing->transform().position(), stood), 0.01f) << "the held stick moved it";
    EXPECT_EQ(logs("ziplaaa"), 0u) << "the held Jump jumped";

    falling->startmove();
    ASSERT_TRUE(frames(1));
    auto after = velocities(falling, 5);
    for (size_t k = 1; k < after.size(); ++k)
        EXPECT_NEAR(after[k].y - after[k - 1].y, -(kEngineGravity + falling->gravity) * kStep, 1e-3)
            << "released: engine gravity plus its own";
}

}  // namespace
