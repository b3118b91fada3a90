// Obstacles that move by themselves: the pendulum, the ping-pong mover, the tween
// mover in each of its kinds, the spinners and the scrolling textures.
#include <gmock/gmock.h>

#include <numbers>

#include "engine/render/components.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/levels/GlideController.hpp"
#include "game/levels/movers.hpp"
#include "game/levels/visuals.hpp"
#include "tests/obstacles/obstacle_fixture.hpp"

using namespace obstacles_test;
using engine::Vec3;

namespace {

// Every test here starts the world with boot_only() and then loads a scene, in most cases through
// build(), so components get their fields from json and their defaults for the rest.
class MoversTest : public StageTest {
protected:
    // An object built from a scene-file description, so fields load as the level's do.
    engine::GameObject* build(json object) {
        // The one object becomes a whole scene. Its children are reached later by path from the
        // root's name, such as "P/slow".
        json scene = {{"name", "movers"}, {"objects", json::array({object})}};
        load_scratch(scene, 1, "movers");
        // The load is checked through the first frame, so a bad field shows up here with the
        // world's error text. EXPECT is used because ASSERT cannot return from a function that
        // yields a value.
        EXPECT_TRUE(frames(1)) << world().error();
        return world().find(object["name"].get<std::string>());
    }
    // Same arguments as StageTest::stage() with its default seed, but no floor, camera rig,
    // pointer or probe is made, so probe stays null in these tests.
    void boot_only() { boot(1, {}, 50); }
};

// --- Pendulum ---

TEST_F(MoversTest, PendulumSwingsWithATwoPiPeriodWhateverItsSpeed) {
    boot_only();
    // build() returns the root P, so this pointer only proves that the load worked; the two
    // pendulums are fetched by path below.
    auto* slow = build({{"name", "P"},
                        {"children", json::array({
                                         {{"name", "slow"}, {"components", json::array({{{"type", "Pendulum"}, {"speed", 0.5}}})}},
                                         {{"name", "fast"}, {"components", json::array({{{"type", "Pendulum"}, {"speed", 9}}})}},
                                     })}});
    ASSERT_NE(slow, nullptr);
    auto* a = world().find("P/slow")->get_component<game::Pendulum>();
    auto* b = world().find("P/fast")->get_component<game::Pendulum>();
    // Twenty runs of 0.37 s cover 7.4 s, more than one full period of about 6.28 s, so both swings
    // and the wrap into the next period are sampled.
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(run(0.37f));
        // The angle follows the world clock and not the time since the last call, so the clock is
        // read afresh after each run.
        const float t = float(world().time().time);
        // No limit is set in the scene, so 75 is the default one. At t = 0.5 the angle would be 75
        // * sin(0.5), about 36 degrees.
        EXPECT_NEAR(a->angle, 75 * std::sin(t), 1e-3f);
        EXPECT_FLOAT_EQ(a->angle, b->angle) << "no random phase: the speed changes nothing";
        // The angle field must also reach the transform, as a turn about local z.
        EXPECT_NEAR(engine::angle(a->transform().local_rotation(), engine::Quat::euler(0, 0, a->angle)), 0, 0.01f);
    }
}

TEST_F(MoversTest, RandomStartShiftsThePhaseBySpeedTimesADraw) {
    boot_only();
    build({{"name", "P"}, {"components", json::array({{{"type", "Pendulum"}, {"randomStart", true}, {"limit", 40}}})}});
    auto* p = world().find("P")->get_component<game::Pendulum>();
    EXPECT_GE(p->random, 0.0f);
    EXPECT_LE(p->random, 1.0f);
    ASSERT_TRUE(run(0.5f));
    // The scene gives no speed, so 1.5 is the default. A draw of 0.4 would shift the phase by 0.6
    // radians; the limit of 40 replaces the default 75.
    EXPECT_NEAR(p->angle, 40 * std::sin(float(world().time().time) + p->random * 1.5f), 1e-3f);
}

// --- ObjectMovement ---

TEST_F(MoversTest, PingPongMoverShuttlesEachWayInItsTime) {
    boot_only();
    build({{"name", "M"}, {"position", {1, 2, 3}},
           {"components", json::array({{{"type", "ObjectMovement"}, {"reachGoalInSeconds", 1.0}, {"maxGoal", {1, 2, 13}}}})}});
    engine::GameObject* m = world().find("M");
    auto* mover = m->get_component<game::ObjectMovement>();
    // The start of the shuttle is taken from the scene position, not from a field of its own.
    EXPECT_EQ(mover->originalPosition, Vec3(1, 2, 3));
    ASSERT_TRUE(run(0.5f));
    // The way from z 3 to z 13 takes 1 s, so half of it puts the mover near 8.
    EXPECT_NEAR(m->transform().local_position().z, 8, 0.5f);
    EXPECT_TRUE(mover->moving);
    ASSERT_TRUE(run(0.55f));
    EXPECT_NEAR(m->transform().local_position().z, 13, 0.25f);
    // About 2.05 s in total, enough for one leg out and one leg back.
    ASSERT_TRUE(run(1.0f));
    EXPECT_NEAR(m->transform().local_position().z, 3, 0.5f) << "and back";
}

TEST_F(MoversTest, PingPongMoverWithItsGoalAtTheStartStaysStill) {
    boot_only();
    build({{"name", "M"}, {"position", {4, 1, 7}},
           {"components", json::array({{{"type", "ObjectMovement"}, {"reachGoalInSeconds", 0.5}, {"maxGoal", {4, 1, 7}}}})}});
    engine::GameObject* m = world().find("M");
    float worst = 0;
    for (int k = 0; k < 100; ++k) {
        ASSERT_TRUE(frames(1));
        // Keeps the largest distance seen in any frame, so a short trip away that ends back at the
        // start would still count.
        worst = std::max(worst, (m->transform().local_position() - Vec3(4, 1, 7)).length());
    }
    EXPECT_EQ(worst, 0.0f);
}

// --- GlideController ---

struct GlideCase {
    // Written into the scene as a number by glider(). A case with both end flags false, the
    // endless two-way kind, gets no check of its final position.
    game::GlideType type;
    bool moves_and_stays;   // ends at the target
    bool returns;           // ends back at the start
    // The renderer's own material ends at the target colour, red.
    bool colours;
    // The object ends at three times its size.
    bool scales;
};

// Runs each test below once for every GlideCase in the table.
class Glide : public MoversTest, public ::testing::WithParamInterface<GlideCase> {
protected:
    // Sets the kind and durations after the caller's fields, so a caller can add fields such as
    // targetlocation but cannot override these.
    engine::GameObject* glider(json fields) {
        fields["type"] = "GlideController";
        fields["glideType"] = int(GetParam().type);
        fields["moveDuration"] = 1.0;
        fields["colorChangeDuration"] = 0.5;
        fields["targetColor"] = "#ff0000";
        return build({{"name", "G"}, {"position", {0, 1, 5}},
                      {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", "ui_panel"}},
                                                  fields})}});
    }
};

TEST_P(Glide, MovesByItsKind) {
    const GlideCase& k = GetParam();
    boot_only();
    engine::GameObject* g = glider({{"targetlocation", {0, 1, 15}}});
    // A copy taken before the glide starts changing colours, used to tell the renderer's material
    // from the shared one afterwards.
    const engine::Color before = world().material("ui_panel")->color;
    ASSERT_TRUE(run(0.5f));
    EXPECT_NEAR(g->transform().position().z, 10, 1.0f) << "half way after half the time";
    // With 3.5 s run in total and legs of 1 s, the kinds that end have finished both the way out
    // and any way back.
    ASSERT_TRUE(run(3.0f));
    const float z = g->transform().position().z;
    if (k.moves_and_stays) {
        EXPECT_NEAR(z, 15, 0.01f);
    }
    if (k.returns) {
        EXPECT_NEAR(z, 5, 0.01f);
    }
    auto* r = g->get_component<engine::MeshRenderer>();
    // Read again through the renderer after the glide, since a colour change goes to a material of
    // its own and not to the shared "ui_panel".
    const engine::Color now = r->material()->color;
    if (k.colours) {
        EXPECT_NEAR(now.r, 1, 1e-3f);
        EXPECT_NEAR(now.g, 0, 1e-3f);
    } else {
        EXPECT_NEAR(now.g, before.g, 1e-3f);
    }
    EXPECT_NEAR(world().material("ui_panel")->color.g, before.g, 1e-3f) << "the shared material is untouched";
    // No scale is given in the scene, so 3 is the component's default target.
    EXPECT_NEAR(g->transform().local_scale().x, k.scales ? 3.0f : 1.0f, 1e-3f);
}

TEST_P(Glide, WithoutATargetStaysPutButStillChangesColour) {
    const GlideCase& k = GetParam();
    boot_only();
    // An empty object leaves targetlocation unset, and every kind must then hold its start
    // position, even the two-way ones.
    engine::GameObject* g = glider(json::object());
    ASSERT_TRUE(run(3.5f));
    EXPECT_LT((g->transform().position() - Vec3(0, 1, 5)).length(), 1e-4f);
    EXPECT_NEAR(g->get_component<engine::MeshRenderer>()->material()->color.r, k.colours ? 1.0f : 
        world().material("ui_panel")->color.r, 1e-3f);
}

// The flags say where each kind ends and what else it changes. MovementTwoWay has none set because
// it never comes to rest; a separate test follows its legs.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Glide,
    ::testing::Values(GlideCase{game::GlideType::MovementTwoWay, false, false, false, false},
                      GlideCase{game::GlideType::MovementOneWay, true, false, false, false},
                      GlideCase{game::GlideType::MovementOneWayColorChange, true, false, true, false},
                      GlideCase{game::GlideType::MovementTwoWayWithSequence, false, true, false, false},
                      GlideCase{game::GlideType::MovementOneWayColorChangeAndScale, true, false, true, true}));

TEST_F(MoversTest, GlideTwoWayGoesBackAndForthForEver) {
    boot_only();
    // The kind is given by name here and by number in glider(); the loader takes both.
    build({{"name", "G"}, {"position", {0, 1, 5}},
           {"components", json::array({{{"type", "GlideController"}, {"glideType", "MovementTwoWay"},
                                        {"targetlocation", {0, 1, 15}}, {"moveDuration", 1.0}}})}});
    engine::GameObject* g = world().find("G");
    // Each run lasts exactly one leg, so the samples fall at the turning points: 15, 5, 15, 5.
    for (float expected : {15.0f, 5.0f, 15.0f, 5.0f}) {
        ASSERT_TRUE(run(1.0f));
        EXPECT_NEAR(g->transform().position().z, expected, 0.5f);
    }
}

TEST_F(MoversTest, UnknownGlideTypeIsALoadError) {
    boot_only();
    json scene = {{"name", "bad"},
                  {"objects", json::array({{{"name", "G"},
                                            {"components", json::array({{{"type", "GlideController"},
                                                                         {"glideType", 7}}})}}})}};
    // Loads directly because build() expects the first frame to succeed, while here that frame
    // must fail and leave the reason in world().error().
    load_scratch(scene, 1, "bad");
    EXPECT_FALSE(frames(1));
    EXPECT_THAT(world().error(), ::testing::HasSubstr("glide type 7"));
}

// --- spinners ---

TEST_F(MoversTest, SpinnersTurnAboutTheirOwnAxesPerSecond) {
    boot_only();
    // The first spinner is tilted 90 degrees about z, so its own up axis differs from the world's
    // and a turn about the wrong one would show.
    build({{"name", "S"},
           {"children", json::array({
                            {{"name", "free"}, {"rotation", {0, 0, 90}},
                             {"components", json::array({{{"type", "ObjectRotator"}, {"speed", {0, 45, 0}}}})}},
                            {{"name", "cekick"}, {"components", json::array({{{"type", "cekick_rotator"}, {"speed", 30}}})}},
                        })}});
    engine::GameObject* free = world().find("S/free");
    engine::GameObject* cekick = world().find("S/cekick");
    const Vec3 axis = free->transform().up();
    const Vec3 f0 = free->transform().forward();
    ASSERT_TRUE(run(1.0f));
    EXPECT_NEAR(engine::angle(f0, free->transform().forward()), 45, 1.5f);
    // A dot product of 1 means the up axis has not moved, so the 45 degrees were turned about that
    // axis alone.
    EXPECT_NEAR(engine::dot(axis, free->transform().up()), 1, 1e-3f) << "about its own (tilted) up axis";
    // This one takes a single number as speed and turns about its forward axis: right swings by 30
    // degrees in a second while forward stays.
    EXPECT_NEAR(engine::angle(Vec3::right(), cekick->transform().right()), 30, 1.0f);
    EXPECT_NEAR(engine::dot(Vec3::forward(), cekick->transform().forward()), 1, 1e-4f);
}

// --- visuals ---

TEST_F(MoversTest, ConveyorTexturesScrollWithTheClock) {
    boot_only();
    build({{"name", "Belt"},
           {"children",
            json::array({{{"name", "a"},
                          {"components", json::array({{{"type", "MeshRenderer"}, {"material", "ui_panel"}},
                                                      {{"type", "texture_offset"}, {"ScrollX", 0.2}, {"ScrollY", 1.0}}})}},
                         {{"name", "b"},
                          {"components", json::array({{{"type", "MeshRenderer"}, {"material", "ui_panel"}},
                                                      {{"type", "texture_offset1"}, {"ScrollY", 2.0}}})}}})}});
    auto* a = world().find("Belt/a")->get_component<engine::MeshRenderer>();
    auto* b = world().find("Belt/b")->get_component<engine::MeshRenderer>();
    auto* late = world().find("Belt/b")->get_component<game::texture_offset1>();
    // Shorter than the least wait of 0.5 s, so the first belt has scrolled and the second must
    // still be at zero.
    ASSERT_TRUE(run(0.4f));
    const float t = float(world().time().time);
    // The offset is clock time multiplied by scroll speed: at t = 0.4 that gives 0.08 across and
    // 0.4 along.
    EXPECT_NEAR(a->material()->texture_offset.x, t * 0.2f, 1e-4f);
    EXPECT_NEAR(a->material()->texture_offset.y, t * 1.0f, 1e-4f);
    EXPECT_EQ(b->material()->texture_offset, engine::Vec2()) << "the late belt waits at least 0.5 s";
    EXPECT_GE(late->bekletime, 0.5f);
    EXPECT_LE(late->bekletime, 2.5f);
    // The wait is drawn per run, so the time to run is taken from the component and half a second
    // of scrolling is added.
    ASSERT_TRUE(run(late->bekletime + 0.5f));
    EXPECT_TRUE(late->run);
    EXPECT_GT(b->material()->texture_offset.y, 0.5f);
    EXPECT_EQ(b->material()->texture_offset.x, 0.0f);
    // Both belts name the same material, yet each scrolls a copy of its own; otherwise they would
    // move together.
    EXPECT_NE(a->material(), b->material());
    EXPECT_EQ(world().material("ui_panel")->texture_offset, engine::Vec2()) << "the shared material stays";
}

TEST_F(MoversTest, ScreenImageSlidesLeftAndGoesAfterTwoSeconds) {
    boot_only();
    build({{"name", "Img"},
           {"components", json::array({{{"type", "UiRect"}, {"offset", {100, 50}}},
                                       {{"type", "random_image_move"}, {"movespeed", 100}}})}});
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The rect
    // pointer below must not be used after that.
    engine::Ref<engine::GameObject> img = world().find("Img");
    auto* rect = img->get_component<engine::UiRect>();
    ASSERT_TRUE(run(1.0f));
    // 100 pixels at 100 per second leaves about 0 after one second; y is not touched.
    EXPECT_NEAR(rect->offset.x, 0, 5);
    EXPECT_EQ(rect->offset.y, 50);
    ASSERT_TRUE(run(1.1f));
    EXPECT_FALSE(img);
}

}  // namespace
