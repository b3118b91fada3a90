// NavMeshAgent through the real World loop: paths round walls, pending requests,
// off-mesh agents, disable/enable, time scale 0.
#include "nav_scene_fixture.hpp"

namespace nav_scene {
namespace {

using engine::Vec3;

class NavAgentTest : public NavSceneTest {
protected:
    void SetUp() override {
        NavSceneTest::SetUp();
        floor();
        wall();
    }
};

TEST_F(NavAgentTest, ReachesADestinationRoundTheWallWithPendingThenSolvedPath) {
    engine::NavMeshAgent* a = agent("runner", {-5, 0, 0});
    frames(1);  // the first navigation update bakes and binds
    ASSERT_TRUE(a->is_on_navmesh());
    EXPECT_FALSE(a->has_path());
    EXPECT_EQ(a->remaining_distance(), 0.0f);

    const Vec3 goal{-5, 0, 20};
    ASSERT_TRUE(a->set_destination(goal));
    EXPECT_TRUE(a->path_pending());
    EXPECT_EQ(a->remaining_distance(), 0.0f);  // the previous value while pending
    frames(1);
    EXPECT_FALSE(a->path_pending());
    EXPECT_TRUE(a->has_path());
    // Round the wall end at x = 5: about 2 * sqrt(10^2 + 10.5^2), far more than the straight 20.
    EXPECT_GT(a->remaining_distance(), 26.0f);
    EXPECT_NEAR(flat_distance(a->destination(), goal), 0.0f, 0.3f);

    float max_x = -100;
    int n = frames_until(
        [&] {
            max_x = std::max(max_x, a->transform().position().x);
            return flat_distance(a->transform().position(), goal) < 0.3f;
        },
        1500);
    EXPECT_LT(n, 1500);
    EXPECT_GT(max_x, 5.0f);  // went through the gap, not through the wall
    EXPECT_NEAR(a->transform().position().y, 0.0f, 0.3f);
    EXPECT_LT(a->remaining_distance(), 0.3f);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(NavAgentTest, EnablingSnapsTheTransformOntoTheMeshAndWritesTheHeading) {
    engine::NavMeshAgent* a = agent("runner", {2, 1.2f, 0});
    a->set_base_offset(0.25f);
    frames(1);
    ASSERT_TRUE(a->is_on_navmesh());
    EXPECT_NEAR(a->transform().position().y, 0.25f, 0.15f);  // mesh height + base offset
    ASSERT_TRUE(a->set_destination({9, 0, 0}));
    frames(60);
    // Walking toward +x: yaw 90 degrees.
    Vec3 f = a->transform().forward();
    EXPECT_GT(f.x, 0.95f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

TEST_F(NavAgentTest, AgentFarOffTheMeshIsNotOnItAndItsCallsLogAndFail) {
    engine::NavMeshAgent* a = agent("floater", {0, 10, 0});
    frames(1);
    EXPECT_FALSE(a->is_on_navmesh());
    EXPECT_TRUE(log.empty());  // being off the mesh is not an error in itself
    EXPECT_NEAR(a->transform().position().y, 10.0f, 1e-5f);  // left where it was

    EXPECT_FALSE(a->set_destination({0, 0, 5}));
    EXPECT_FALSE(a->path_pending());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("set_destination"), std::string::npos);
    EXPECT_NE(log[0].find("floater"), std::string::npos);
    EXPECT_NE(log[0].find("not on the navmesh"), std::string::npos);
    EXPECT_FALSE(a->warp({0, 30, 0}));
    EXPECT_EQ(log.size(), 2u);

    // Moved within reach of the mesh by a script: bound at the next update.
    a->transform().set_position({0, 0.5f, 0});
    frames(1);
    EXPECT_TRUE(a->is_on_navmesh());
    EXPECT_TRUE(a->set_destination({0, 0, 5}));
}

TEST_F(NavAgentTest, DisableLeavesTheCrowdKeepsStoppedAndDropsThePath) {
    engine::NavMeshAgent* a = agent("runner", {0, 0, 0});
    frames(1);
    ASSERT_TRUE(a->set_destination({0, 0, 8}));
    frames(1);
    a->set_stopped(true);
    Vec3 at = a->transform().position();
    frames(20);
    EXPECT_NEAR(flat_distance(a->transform().position(), at), 0.0f, 0.05f);  // stopped keeps still...
    EXPECT_TRUE(a->has_path());                                              // ...and keeps the path

    a->set_enabled(false);
    EXPECT_TRUE(a->is_stopped());
    EXPECT_FALSE(a->is_on_navmesh());
    EXPECT_FALSE(a->has_path());
    EXPECT_EQ(a->velocity(), Vec3{});
    EXPECT_FALSE(a->set_destination({0, 0, 5}));
    a->set_stopped(false);  // refused while disabled
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("disabled"), std::string::npos);
    a->set_speed(5);  // settings may change while disabled
    EXPECT_EQ(a->speed(), 5.0f);

    a->transform().set_position({3, 0, 2});  // moved while out of the crowd
    a->set_enabled(true);
    EXPECT_TRUE(a->is_on_navmesh());
    EXPECT_TRUE(a->is_stopped());
    EXPECT_FALSE(a->has_path());
    EXPECT_NEAR(flat_distance(a->transform().position(), {3, 0, 2}), 0.0f, 0.05f);

    a->set_stopped(false);
    ASSERT_TRUE(a->set_destination({3, 0, 7}));
    frames(120);
    EXPECT_NEAR(flat_distance(a->transform().position(), {3, 0, 7}), 0.0f, 0.3f);
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesAgentsButSolvesRequests) {
    engine::NavMeshAgent* a = agent("runner", {0, 0, 0});
    frames(1);
    world->set_time_scale(0);
    frames(1);
    ASSERT_TRUE(a->set_destination({0, 0, 8}));
    Vec3 at = a->transform().position();
    frames(30);
    EXPECT_FALSE(a->path_pending());
    EXPECT_TRUE(a->has_path());
    EXPECT_EQ(a->transform().position(), at);
    world->set_time_scale(1);
    frames(30);
    EXPECT_GT(a->transform().position().z, at.z + 1.0f);
}

TEST_F(NavAgentTest, AutoBrakingOffArrivesAtFullSpeed) {
    struct Case {
        bool braking;
        bool fast_at_end;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        // Beyond the wall, well short of the floor's far edge (Detour slows agents heading at edges).
        engine::NavMeshAgent* a = agent(c.braking ? "braking" : "racing", {0, 0, 12});
        a->set_auto_braking(c.braking);
        frames(1);
        ASSERT_TRUE(a->set_destination({0, 0, 21}));
        frames_until([&] { return a->remaining_distance() > 0 && a->remaining_distance() < 0.4f; }, 600);
        SCOPED_TRACE(c.braking ? "auto-braking on" : "auto-braking off");
        EXPECT_EQ(a->velocity().length() > 0.8f * a->speed(), c.fast_at_end);
        world->destroy(&a->game_object());
        frames(1);
    }
}

TEST_F(NavAgentTest, RebuildTakesInANewWallAndAgentsRebind) {
    engine::NavMeshAgent* a = agent("runner", {7, 0, 0});
    frames(1);
    std::vector<Vec3> corners;
    EXPECT_TRUE(engine::navigation::calculate_path(*world, {7, 0, 0}, {7, 0, 20}, &corners));
    EXPECT_EQ(corners.size(), 2u);  // straight through the gap

    box("plug", {7.5f, 1, 10}, {5, 2, 1});  // closes the gap
    ASSERT_TRUE(engine::navigation::rebuild(*world));
    EXPECT_TRUE(a->is_on_navmesh());
    EXPECT_FALSE(engine::navigation::calculate_path(*world, {7, 0, 0}, {7, 0, 20}, &corners));
    ASSERT_FALSE(corners.empty());  // the partial path ends short of the wall
    EXPECT_LT(corners.back().z, 10.0f);
    EXPECT_TRUE(a->set_destination({7, 0, 5}));
}

TEST_F(NavAgentTest, SamplePositionFindsTheFloorWithinTheDistance) {
    frames(1);
    struct Case {
        Vec3 p;
        float max_distance;
        bool found;
    };
    for (Case c : {Case{{0, 1, 0}, 2, true}, Case{{0, 5, 0}, 2, false}, Case{{0, 5, 0}, 6, true},
                   Case{{14, 0, 0}, 2, false}, Case{{0, 1, 0}, 0, false}}) {
        Vec3 out{99, 99, 99};
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " within " << c.max_distance);
        EXPECT_EQ(engine::navigation::sample_position(*world, c.p, c.max_distance, &out), c.found);
        if (c.found) {
            EXPECT_NEAR(out.y, 0.0f, 0.2f);
        }
    }
}

}  // namespace
}  // namespace nav_scene
