// Trigger reports: timing, enable/disable, layers and multi-collider bodies.
#include <functional>

#include "physics_fixture.hpp"

namespace engine::physics::testing {
namespace {

using TriggerTest = PhysicsTest;

// Geometric overlap of a 0.5 m ball and an axis-aligned box.
bool ball_overlaps_box(Vec3 ball, Vec3 centre, Vec3 half) {
    // Works on the offset from the box centre. Clamping each axis at 0 leaves in q the gap from
    // the box surface to the ball's centre: a ball at z 3.55 against a box centred at z 5 with
    // half size 1 gives d.z = -1.45 and q.z = 0.45, which is under the 0.5 radius and so overlaps.
    const Vec3 d = ball - centre;
    const Vec3 q{std::max(std::fabs(d.x) - half.x, 0.0f), std::max(std::fabs(d.y) - half.y, 0.0f),
                 std::max(std::fabs(d.z) - half.z, 0.0f)};
    const bool inside = std::fabs(d.x) < half.x && std::fabs(d.y) < half.y && std::fabs(d.z) < half.z;
    return inside || q.length() < 0.5f;
}

// Flies a ball straight through a zone and, after every step, compares the reports of that step
// with a geometric overlap computed from the ball's new position.
TEST_F(TriggerTest, EnterOnceStayEveryStepExitAfterLeavingInTheStepsTheyHappen) {
    const Vec3 centre{0, 1, 5}, half{1, 1, 1};
    const ColliderId zone = add_static_box(centre, half, 0, true);
    ColliderId ball;
    // The ball overlaps while its z is between 3.5 and 6.5. Starting at 0.05 and moving 0.1 a
    // step, it goes from 3.45 to 3.55 and later from 6.45 to 6.55, so no step lands on a boundary
    // where rounding would decide the answer.
    const BodyId body = add_ball({0, 1, 0.05f}, floating(), &ball);
    world.set_velocity(body, {0, 0, 5});

    bool was_inside = false;
    int enters = 0, stays = 0, exits = 0;
    for (int i = 0; i < 90; ++i) {
        // Entries from this index on were logged by the coming step alone.
        const size_t before = log.size();
        run(1);
        const bool inside = ball_overlaps_box(world.position(body), centre, half);
        int enter_now = 0, stay_now = 0, exit_now = 0;
        for (size_t k = before; k < log.size(); ++k) {
            const ContactEvent& e = log[k].event;
            // Each contact is reported to both sides; the zone's copies are counted after the
            // loop.
            if (e.self != ball) continue;
            EXPECT_EQ(e.other, zone);
            EXPECT_EQ(e.kind, ContactKind::Trigger);
            enter_now += e.phase == ContactPhase::Enter;
            stay_now += e.phase == ContactPhase::Stay;
            exit_now += e.phase == ContactPhase::Exit;
        }
        // Reports follow the poses this very step produced.
        EXPECT_EQ(enter_now, inside && !was_inside ? 1 : 0) << "step " << steps_run;
        // Enter and Stay exclude each other: the first overlapping step gives only an Enter, and
        // Stay starts one step later.
        EXPECT_EQ(stay_now, inside && was_inside ? 1 : 0) << "step " << steps_run;
        EXPECT_EQ(exit_now, !inside && was_inside ? 1 : 0) << "step " << steps_run;
        enters += enter_now;
        stays += stay_now;
        exits += exit_now;
        was_inside = inside;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // The ball overlaps for 30 steps, from z 3.55 to z 6.45; the first is the Enter, which leaves
    // 29 stays.
    EXPECT_EQ(stays, 29);
    // The trigger's side hears the same story.
    EXPECT_EQ(count(zone, ball, ContactPhase::Enter), 1);
    EXPECT_EQ(count(zone, ball, ContactPhase::Stay), 29);
    EXPECT_EQ(count(zone, ball, ContactPhase::Exit), 1);
}

// The ball drops onto a zone whose top is at y = 2, so overlap begins once its centre is below
// 2.5.
TEST_F(TriggerTest, FallingBodyEntersInTheStepItFirstOverlaps) {
    const Vec3 centre{0, 1, 0}, half{2, 1, 2};
    const ColliderId zone = add_static_box(centre, half, 0, true);
    BodyDesc desc;
    desc.never_sleep = true;
    ColliderId ball;
    const BodyId body = add_ball({0, 5, 0}, desc, &ball);
    int first_overlap = -1;
    // Stops in the very step of the first overlap, before any Stay can follow, so a correct log
    // holds a single report to the ball. An Enter sent early would show up as a wrong step or as
    // extra reports.
    for (int i = 0; i < 60 && first_overlap < 0; ++i) {
        run(1);
        if (ball_overlaps_box(world.position(body), centre, half)) first_overlap = steps_run;
    }
    ASSERT_GT(first_overlap, 0);
    const auto reports = reports_to(ball);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event.other, zone);
    EXPECT_EQ(reports[0].event.phase, ContactPhase::Enter);
    EXPECT_EQ(reports[0].step, first_overlap);
}

// A ball resting inside a trigger; each case takes one side away.
struct RemovalCase {
    // Becomes the last part of the generated test name, so it must be unique in the table and made
    // of characters GoogleTest accepts there, with no spaces.
    const char* name;
    std::function<void(PhysicsWorld&, ColliderId zone, ColliderId ball, BodyId body)> take_away;
    std::function<void(PhysicsWorld&, ColliderId zone, ColliderId ball)> bring_back;  // may be empty
};

class TriggerRemoval : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

// Takes one side of an established pair away, expects silence, then restores it where the case can
// and expects the pair to start over with Enter followed by Stay.
TEST_P(TriggerRemoval, SendsNoExitAndReEnablingReportsAFreshEnter) {
    const RemovalCase& c = GetParam();
    const ColliderId zone = add_static_box({0, 0, 0}, {2, 2, 2}, 0, true);
    ColliderId ball;
    const BodyId body = add_ball({0, 0, 0}, floating(), &ball);
    run(3);
    // Without an established pair, the silence checked below would prove nothing.
    ASSERT_EQ(count(ball, zone, ContactPhase::Enter), 1);

    c.take_away(world, zone, ball, body);
    log.clear();
    run(3);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << "first report: phase " << int(log.front().event.phase);

    // A nullptr in the table makes an empty std::function, which tests false: cases that remove
    // the collider or the body end here.
    if (!c.bring_back) return;
    c.bring_back(world, zone, ball);
    run(1);
    EXPECT_EQ(count(ball, zone, ContactPhase::Enter), 1);
    EXPECT_EQ(count(zone, ball, ContactPhase::Enter), 1);
    run(1);
    EXPECT_EQ(count(ball, zone, ContactPhase::Stay), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TriggerRemoval,
    ::testing::Values(
        RemovalCase{"DisableTrigger",
                    [](PhysicsWorld& w, ColliderId zone, ColliderId, BodyId) {
                        w.set_collider_enabled(zone, false);
                    },
                    [](PhysicsWorld& w, ColliderId zone, ColliderId) {
                        w.set_collider_enabled(zone, true);
                    }},
        RemovalCase{"DisableBodyCollider",
                    [](PhysicsWorld& w, ColliderId, ColliderId ball, BodyId) {
                        w.set_collider_enabled(ball, false);
                    },
                    [](PhysicsWorld& w, ColliderId, ColliderId ball) {
                        w.set_collider_enabled(ball, true);
                    }},
        RemovalCase{"RemoveBodyCollider",
                    [](PhysicsWorld& w, ColliderId, ColliderId ball, BodyId) { w.remove_collider(ball); },
                    nullptr},
        RemovalCase{"DestroyBody",
                    [](PhysicsWorld& w, ColliderId, ColliderId, BodyId body) { w.destroy_body(body); },
                    nullptr},
        RemovalCase{"LayerChangeEndsSilently",
                    [](PhysicsWorld& w, ColliderId, ColliderId ball, BodyId) {
                        // The zone stays on layer 0, so switching off the pair 0 and 9 first means
                        // the ball's move to layer 9 takes it out of the zone's reach. Bringing it
                        // back only restores the ball's layer; the matrix entry stays off.
                        w.set_layer_collision(0, 9, false);
                        w.set_collider_layer(ball, 9);
                    },
                    [](PhysicsWorld& w, ColliderId, ColliderId ball) { w.set_collider_layer(ball, 0); }}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

// Unlike the silent layer case in the table, layer 7 may still touch the zone, so the old pair is
// dropped without an Exit and a new one begins in the next step.
TEST_F(TriggerTest, LayerChangeToAStillTouchingLayerRestartsThePairWithAnEnter) {
    const ColliderId zone = add_static_box({0, 0, 0}, {2, 2, 2}, 0, true);
    ColliderId ball;
    add_ball({0, 0, 0}, floating(), &ball);
    run(2);
    world.set_collider_layer(ball, 7);
    log.clear();
    run(1);
    EXPECT_EQ(count(ball, zone, ContactPhase::Exit), 0);
    EXPECT_EQ(count(ball, zone, ContactPhase::Enter), 1);
}

TEST_F(TriggerTest, EnablingATriggerOverBodiesReportsEntersAtTheNextStep) {
    // The slab's top is at y = 0.5, level with both balls' centres, so they overlap it from the
    // start and only its disabled state keeps the log empty.
    const ColliderId tile = add_static_box({0, 0, 0}, {3, 0.5f, 3}, 0, true, /*enabled=*/false);
    ColliderId a, b;
    add_ball({-1, 0.5f, 0}, floating(), &a);
    add_ball({1, 0.5f, 0}, floating(), &b);
    run(2);
    EXPECT_TRUE(log.empty());
    world.set_collider_enabled(tile, true);
    run(1);
    EXPECT_EQ(count(a, tile, ContactPhase::Enter), 1);
    EXPECT_EQ(count(b, tile, ContactPhase::Enter), 1);
    EXPECT_EQ(count(tile, a, ContactPhase::Enter), 1);
}

// The sensor surrounds the solid sphere on the same body, so the two overlap throughout and must
// still not report each other.
TEST_F(TriggerTest, BodyTriggerRidesWithItsBodyAndIgnoresItsOwnColliders) {
    const ColliderId target = add_static_box({0, 0, 6}, {1, 1, 1});
    const BodyId body = world.create_body(floating());
    const ColliderId solid = attach(body, ShapeDesc::sphere(0.4f));
    const ColliderId sensor = attach(body, ShapeDesc::sphere(1.5f), 0, true);
    world.set_velocity(body, {0, 0, 4});
    // The box's near face is at z = 5: after 50 steps the body has moved 4 m, which puts the
    // sensor's front at 5.5 and the solid sphere's at 4.4.
    run(50);  // the sensor reaches the box near step 44, the solid sphere never does
    EXPECT_EQ(count(sensor, solid, ContactPhase::Enter), 0);
    EXPECT_EQ(count(sensor, target, ContactPhase::Enter), 1);
    EXPECT_EQ(count(target, sensor, ContactPhase::Enter), 1);
}

// Pairs are tracked per collider, not per body, so a layer rule can end one collider's contact
// while its sibling's goes on.
TEST_F(TriggerTest, TwoCollidersOfOneBodyEnterSeparatelyUnlessLayersSayOtherwise) {
    const ColliderId zone = add_static_box({0, 0, 0}, {3, 3, 3}, 5, true);
    const BodyId body = world.create_body(floating());
    const ColliderId low = attach(body, ShapeDesc::sphere(0.5f), 1, false, {0, -0.5f, 0});
    const ColliderId high = attach(body, ShapeDesc::sphere(0.5f), 2, false, {0, 0.5f, 0});
    run(1);
    EXPECT_EQ(count(low, zone, ContactPhase::Enter), 1);
    EXPECT_EQ(count(high, zone, ContactPhase::Enter), 1);

    // The body counted once: its layer-2 collider no longer sees layer 5.
    world.set_layer_collision(2, 5, false);
    log.clear();
    run(2);
    EXPECT_EQ(count(low, zone, ContactPhase::Stay), 2);
    // The sum is zero only if every phase is, so the filtered collider may not even get an Exit.
    EXPECT_EQ(count(high, zone, ContactPhase::Enter) + count(high, zone, ContactPhase::Stay) +
                  count(high, zone, ContactPhase::Exit),
              0);
}

// The ball's layer 3 is cut off from both the floor's layer 4 and the trigger's layer 5, and the
// ball falls through both.
TEST_F(TriggerTest, LayerMatrixOffMeansNoTriggerAndNoCollisionReports) {
    world.set_layer_collision(3, 4, false);
    world.set_layer_collision(3, 5, false);
    add_floor(4);
    add_static_box({0, 3, 0}, {2, 1, 2}, 5, true);
    BodyDesc desc;
    desc.never_sleep = true;
    const BodyId body = add_ball({0, 5, 0}, desc, nullptr, 3);
    run(80);
    EXPECT_TRUE(log.empty());
    // An empty log would also result from a ball that never got that far; the height shows it
    // passed the trigger and the floor.
    EXPECT_LT(world.position(body).y, -1.0f);  // fell through the floor it does not touch
}

}  // namespace
}  // namespace engine::physics::testing
