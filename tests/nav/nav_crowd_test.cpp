// Navigation agents: reaching goals, request timing, enable/disable, stopping, braking,
// avoidance, warps and headings, stepped frame by frame like the engine loop does.
#include <gtest/gtest.h>

#include <cmath>

#include "nav_courses.hpp"

namespace engine::nav::test {
namespace {

// Drives a crowd directly over freshly baked meshes in fixed 1/60 s steps, so results depend on
// calls and frame counts, not on the wall clock. Tests typically add an agent, issue a request,
// step, then read the state back; path results are read after a step because a destination is
// solved in the next update. The fixture bakes the wall course before its tests start, and tests
// that need other geometry or limits replace the mesh, the crowd or both. Agent ids belong to the
// crowd that issued them, so agents are added after any such replacement.
constexpr float kFrame = 1.0f / 60.0f;

// A crowd on a baked course, stepped at 60 fps.
class CrowdOn : public ::testing::Test {
protected:
    // The mesh comes first because the crowd is built from it. A failed bake returns before the
    // dereference, and ASSERT_TRUE needs a void function, so the result lands in the members
    // instead of being returned.
    void bake_course(const NavInput& in) {
        mesh = bake_or_fail(in);
        ASSERT_TRUE(mesh);
        crowd = std::make_unique<Crowd>(*mesh);
    }
    void SetUp() override { bake_course(wall_course()); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) crowd->update(kFrame);
    }
    // Steps until `done` or the time runs out; returns the seconds it took (or -1).
    template <class Done>
    float run_until(float max_seconds, Done done) {
        // The time limit becomes a whole number of frames, so 30 s is about 1800 updates. Elapsed
        // time is derived from the frame count rather than summed, which avoids accumulating
        // rounding error.
        for (int frame = 1; frame <= static_cast<int>(max_seconds / kFrame); ++frame) {
            crowd->update(kFrame);
            // The condition is tested after an update, so one that already holds at the call still
            // costs a frame and the smallest success value is kFrame. That keeps success positive
            // and lets callers test for more than 0.
            if (done()) return frame * kFrame;
        }
        return -1;
    }

    // Returns a value, so it can't use ASSERT: a failed bind is recorded and the test carries on
    // with the id. Tests that expect an agent to be off the mesh call add_agent directly.
    AgentId add_on_mesh(Vec3 p, const AgentParams& params = {}) {
        const AgentId id = crowd->add_agent(p, params);
        EXPECT_TRUE(crowd->is_on_navmesh(id)) << "agent at " << p.x << "," << p.y << "," << p.z;
        return id;
    }

    // Declared before the crowd because members are destroyed in reverse order, so the mesh
    // outlives the crowd built on it.
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<Crowd> crowd;
};

// ---- goals and paths --------------------------------------------------------------------

TEST_F(CrowdOn, ReachesDestinationRoundTheWall) {
    const AgentId a = add_on_mesh({-5, 0, 5});
    const Vec3 goal{-5, 0, 35};
    ASSERT_EQ(crowd->set_destination(a, goal), NavStatus::ok);
    float max_x = -100, worst_remaining_error = 0;
    int frame = 0;
    const float took = run_until(30, [&] {
        max_x = std::max(max_x, crowd->position(a).x);
        if (++frame % 20 == 0) {  // the cheap per-frame read against a fresh search
            const float searched = mesh->find_path(crowd->position(a), goal).length();
            // Keeps the largest disagreement of the whole walk, so one bad sample fails the test
            // even if later ones agree. Sampling every 20th frame gives three fresh searches per
            // simulated second.
            worst_remaining_error = std::max(worst_remaining_error, std::fabs(crowd->remaining_distance(a) - searched));
        }
        return horizontal_distance(crowd->position(a), goal) < 0.2f;
    });
    EXPECT_LT(worst_remaining_error, 0.2f);
    // The detour through the gap is about 42 m: 12 s at 3.5 m/s plus turns.
    EXPECT_GT(took, 11.0f);
    EXPECT_LT(took, 18.0f);
    // Start and goal both lie at x = -5, so a large x can only come from the detour.
    EXPECT_GT(max_x, 5.5f) << "went round the wall end, not through it";
    EXPECT_NEAR(crowd->position(a).y, 0, 0.15f);
}

TEST_F(CrowdOn, DestinationIsPendingUntilTheNextUpdate) {
    const AgentId a = add_on_mesh({-5, 0, 5});
    EXPECT_FALSE(crowd->has_path(a));
    EXPECT_EQ(crowd->remaining_distance(a), 0.0f) << "no path: 0";

    crowd->set_destination(a, {-5, 0, 35});
    EXPECT_TRUE(crowd->path_pending(a));
    EXPECT_EQ(crowd->remaining_distance(a), 0.0f) << "pending: still the previous value";
    step();
    EXPECT_FALSE(crowd->path_pending(a));
    EXPECT_TRUE(crowd->has_path(a));
    EXPECT_EQ(crowd->path_status(a), PathStatus::complete);
    const float first = crowd->remaining_distance(a);
    EXPECT_NEAR(first, mesh->find_path(crowd->position(a), {-5, 0, 35}).length(), 0.1f);
    // The goal is 30 m away in a straight line, so more than 36 m shows that the distance follows
    // the path round the wall.
    EXPECT_GT(first, 36.0f);

    // A new request keeps showing the old path's distance until it is solved.
    crowd->set_destination(a, {-5, 0, 8});
    EXPECT_TRUE(crowd->path_pending(a));
    EXPECT_FLOAT_EQ(crowd->remaining_distance(a), first);
    step();
    // The new goal is 3 m from the start, so a value under 4 can't be left over from the first
    // path.
    EXPECT_LT(crowd->remaining_distance(a), 4.0f);

    // Unlike a new destination, a reset takes effect at once: the path and its distance are gone
    // without a step.
    ASSERT_EQ(crowd->reset_path(a), NavStatus::ok);
    EXPECT_FALSE(crowd->has_path(a));
    EXPECT_EQ(crowd->remaining_distance(a), 0.0f);
}

TEST_F(CrowdOn, DestinationMapsToNearestMeshPoint) {
    const AgentId a = add_on_mesh({-5, 0, 5});
    crowd->set_destination(a, {0, 4, 30});  // 4 m above the floor
    step();
    ASSERT_TRUE(crowd->has_path(a));
    EXPECT_NEAR(crowd->destination(a).y, 0, 0.15f);
    EXPECT_NEAR(crowd->destination(a).z, 30, 1e-3f);

    // This request follows a solved one on purpose: a goal that maps to no mesh point must also
    // clear the path the agent already had.
    crowd->set_destination(a, {0, 40, 30});  // far from any mesh: no path
    step();
    EXPECT_FALSE(crowd->has_path(a));
    EXPECT_EQ(crowd->path_status(a), PathStatus::invalid);
}

TEST_F(CrowdOn, LongPathBeyondOneCorridorStillArrives) {
    // Triangles with 1 m edges: some 800 polygons from start to finish, over three
    // corridors' worth (a corridor holds 255).
    NavInput in;
    add_floor(in, 10, 300);
    NavBuildSettings fine;
    fine.max_edge_length = 1.0f;
    fine.max_verts_per_poly = 3;
    // bake_course takes no build settings, so the mesh and the crowd are replaced by hand, in the
    // same order.
    mesh = bake_or_fail(in, fine);
    ASSERT_TRUE(mesh);
    crowd = std::make_unique<Crowd>(*mesh);

    AgentParams fast;
    // At 20 m/s and 60 m/s^2 the braking distance is 20 * 20 / (2 * 60) = 3.3 m, and one frame
    // covers 0.33 m. The overshoot limit of 0.3 m below is therefore less than a single frame at
    // full speed.
    fast.speed = 20;
    fast.acceleration = 60;
    const AgentId a = add_on_mesh({0, 0, 2}, fast);
    const Vec3 goal{0, 0, 297};
    crowd->set_destination(a, goal);
    step();
    const float expected = mesh->find_path(crowd->position(a), goal).length();
    EXPECT_NEAR(crowd->remaining_distance(a), expected, 0.5f);
    float furthest = 0;
    const float took = run_until(30, [&] {
        furthest = std::max(furthest, crowd->position(a).z);
        return horizontal_distance(crowd->position(a), goal) < 0.05f;
    });
    EXPECT_GT(took, 0) << "stuck at z = " << crowd->position(a).z;
    EXPECT_LT(furthest, goal.z + 0.3f) << "a fast agent brakes in time (Detour alone overshoots 1.6 m)";
    EXPECT_LT(crowd->remaining_distance(a), 0.05f);
}

TEST_F(CrowdOn, UnreachableGoalWalksToTheClosestPoint) {
    NavInput in;
    add_floor(in, 10, 10, 0);
    add_floor(in, 10, 10, 20);
    bake_course(in);
    const AgentId a = add_on_mesh({0, 0, 2});
    crowd->set_destination(a, {0, 0, 25});
    step();
    EXPECT_EQ(crowd->path_status(a), PathStatus::partial);
    // The condition never holds, so this simply runs 8 s. The walk of roughly 7.4 m takes a little
    // over 2 s at 3.5 m/s, which leaves time to settle at the edge.
    run_until(8, [] { return false; });
    EXPECT_NEAR(crowd->position(a).z, 9.4f, 0.3f);
}

// ---- enable, disable and the mesh binding ---------------------------------------------

struct BindCase {
    const char* name;
    Vec3 position;
    // Whether the agent should bind. Adding it succeeds and leaves it enabled in both cases.
    bool on_mesh;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BindCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

// CrowdOn already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base. Each case gets its own wall
// course from the inherited SetUp.
class BindLimits : public CrowdOn, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindLimits, OnMeshWithinTwoUpAndOneAcross) {
    const AgentId a = crowd->add_agent(GetParam().position);
    ASSERT_TRUE(a);
    EXPECT_TRUE(crowd->is_enabled(a));
    EXPECT_EQ(crowd->is_on_navmesh(a), GetParam().on_mesh);
    if (GetParam().on_mesh) {
        EXPECT_NEAR(crowd->position(a).y, 0, 0.15f) << "pulled onto the mesh";
    }
}

// The floor's mesh ends 0.6 (two 0.3 cells of erosion) to 0.9 inside its x = 10 edge.
INSTANTIATE_TEST_SUITE_P(Crowd, BindLimits,
                         ::testing::Values(BindCase{"OnFloor", {0, 0, 5}, true},
                                           BindCase{"AboveWithinTwo", {0, 1.9f, 5}, true},
                                           BindCase{"AboveBeyondTwo", {0, 2.3f, 5}, false},
                                           BindCase{"BelowWithinTwo", {0, -1.8f, 5}, true},
                                           BindCase{"BesideWithinOne", {9.9f, 0, 5}, true},
                                           BindCase{"BesideBeyondOne", {10.8f, 0, 5}, false},
                                           BindCase{"FarAway", {200, 50, 200}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrowdOn, CallsOnAnOffMeshAgentFailAndChangeNothing) {
    const Vec3 up_high{0, 10, 5};
    const AgentId a = crowd->add_agent(up_high);
    ASSERT_FALSE(crowd->is_on_navmesh(a));
    EXPECT_EQ(crowd->set_destination(a, {0, 0, 30}), NavStatus::off_mesh);
    EXPECT_EQ(crowd->set_stopped(a, true), NavStatus::off_mesh);
    EXPECT_EQ(crowd->set_velocity(a, {1, 0, 0}), NavStatus::off_mesh);
    EXPECT_EQ(crowd->reset_path(a), NavStatus::off_mesh);
    EXPECT_FALSE(crowd->is_stopped(a));
    EXPECT_FALSE(crowd->path_pending(a));
    step(30);
    // Exact comparison is intended: with no mesh under it the agent must not be moved at all, not
    // even by rounding.
    EXPECT_EQ(crowd->position(a), up_high);
    EXPECT_EQ(crowd->velocity(a), Vec3{});
    EXPECT_EQ(crowd->remaining_distance(a), 0.0f);

    // A warp near the mesh binds it.
    const MeshBinding b = crowd->warp(a, {0, 0.5f, 5});
    EXPECT_EQ(b.status, NavStatus::ok);
    EXPECT_TRUE(crowd->is_on_navmesh(a));
    EXPECT_NEAR(b.position.y, 0, 0.15f);
    EXPECT_EQ(crowd->set_destination(a, {0, 0, 8}), NavStatus::ok);
}

TEST_F(CrowdOn, DisableDropsThePathAndEnableRebindsWithoutOne) {
    const AgentId a = add_on_mesh({-5, 0, 5});
    crowd->set_destination(a, {-5, 0, 15});
    // One second of walking gives the agent a path and a velocity, so the checks after disable see
    // them being dropped rather than never set.
    step(60);
    ASSERT_EQ(crowd->set_stopped(a, true), NavStatus::ok);
    const Vec3 where = crowd->position(a);

    ASSERT_EQ(crowd->disable(a), NavStatus::ok);
    EXPECT_FALSE(crowd->is_on_navmesh(a));
    EXPECT_FALSE(crowd->has_path(a));
    EXPECT_EQ(crowd->velocity(a), Vec3{});
    EXPECT_EQ(crowd->position(a), where) << "disable leaves the position";
    // A disabled agent is also off the mesh, but the calls report disabled, so callers can tell
    // the two states apart.
    EXPECT_EQ(crowd->set_destination(a, {0, 0, 30}), NavStatus::disabled);
    EXPECT_EQ(crowd->set_stopped(a, false), NavStatus::disabled);
    EXPECT_EQ(crowd->warp(a, {0, 0, 6}).status, NavStatus::disabled);
    EXPECT_EQ(crowd->active_count(), 0);

    // The offset of 1.2 m up is within the 2 m vertical bind limit, so the agent snaps down
    // instead of staying unbound.
    const MeshBinding b = crowd->enable(a, where + Vec3{0.3f, 1.2f, 0});
    EXPECT_EQ(b.status, NavStatus::ok);
    EXPECT_TRUE(b.on_mesh);
    EXPECT_NEAR(b.position.y, 0, 0.15f) << "snapped down onto the floor";
    EXPECT_EQ(crowd->position(a), b.position);
    EXPECT_FALSE(crowd->has_path(a)) << "no path until a destination is set";
    EXPECT_EQ(crowd->remaining_distance(a), 0.0f);
    EXPECT_TRUE(crowd->is_stopped(a)) << "the stopped flag survives disable/enable";
}

TEST_F(CrowdOn, RemovedAgentIdIsUnknown) {
    const AgentId a = add_on_mesh({0, 0, 5});
    ASSERT_EQ(crowd->remove_agent(a), NavStatus::ok);
    EXPECT_FALSE(crowd->contains(a));
    EXPECT_EQ(crowd->set_destination(a, {0, 0, 8}), NavStatus::unknown_agent);
    const AgentId b = add_on_mesh({0, 0, 6});
    EXPECT_FALSE(b == a) << "a reused slot gets a new generation";
    EXPECT_FALSE(crowd->contains(a));
    EXPECT_EQ(crowd->agent_count(), 1u);
}

TEST_F(CrowdOn, FullCrowdLeavesNewAgentsOffTheMesh) {
    CrowdSettings two;
    two.max_agents = 2;
    crowd = std::make_unique<Crowd>(*mesh, two);
    const AgentId a = add_on_mesh({-4, 0, 5});
    add_on_mesh({-2, 0, 5});
    // A full crowd still hands out a valid id; the agent just has no place on the mesh. It does
    // not take a freed place by itself here: the test warps it again after disabling another
    // agent.
    const AgentId late = crowd->add_agent({0, 0, 5});
    EXPECT_FALSE(crowd->is_on_navmesh(late));
    EXPECT_EQ(crowd->warp(late, {0, 0, 5}).status, NavStatus::crowd_full);
    crowd->disable(a);
    EXPECT_EQ(crowd->warp(late, {0, 0, 5}).status, NavStatus::ok) << "a freed place can be taken";
    // The late agent now holds the place that was given up, so the first agent can't return. The
    // two active agents are the second and the late one.
    EXPECT_EQ(crowd->enable(a, {-4, 0, 5}).status, NavStatus::crowd_full);
    EXPECT_EQ(crowd->active_count(), 2);
}

// ---- stopping, braking, velocity ----------------------------------------------------------

TEST_F(CrowdOn, StoppedAgentHoldsStillAndKeepsItsPath) {
    const AgentId a = add_on_mesh({-5, 0, 5});
    crowd->set_destination(a, {-5, 0, 35});
    step(60);
    ASSERT_GT(crowd->velocity(a).length(), 3.0f);
    crowd->set_stopped(a, true);
    // Read before any update, so the check also rules out coasting. Braking from 3.5 m/s at 8
    // m/s^2 would carry the agent about 0.77 m further, far beyond the 1e-4 allowed.
    const Vec3 held = crowd->position(a);
    const float left = crowd->remaining_distance(a);
    step(60);
    EXPECT_LT(distance(crowd->position(a), held), 1e-4f);
    EXPECT_EQ(crowd->velocity(a), Vec3{});
    EXPECT_TRUE(crowd->has_path(a));
    EXPECT_NEAR(crowd->remaining_distance(a), left, 1e-3f);

    crowd->set_stopped(a, false);
    step(60);
    EXPECT_GT(distance(crowd->position(a), held), 2.0f);
    EXPECT_LT(crowd->remaining_distance(a), left - 2.0f);
}

TEST_F(CrowdOn, StoppingDistanceHaltsShortOfTheGoal) {
    AgentParams p;
    p.stopping_distance = 2.0f;
    for (bool braking : {true, false}) {
        p.auto_braking = braking;
        const AgentId a = add_on_mesh({8, 0, 22}, p);
        crowd->set_destination(a, {8, 0, 36});
        step(60 * 8);
        EXPECT_NEAR(crowd->position(a).z, 34, 0.7f) << "braking " << braking;
        EXPECT_LT(crowd->velocity(a).length(), 0.05f);
        // Removed so that the second pass starts from the same spot without another agent standing
        // at the halt point.
        crowd->remove_agent(a);
    }
}

TEST_F(CrowdOn, AutoBrakingOffArrivesAtFullSpeed) {
    // Speed in the last 0.3 m before the goal, with and without braking.
    auto arrival = [&](bool braking) {
        AgentParams p;
        p.auto_braking = braking;
        const AgentId a = add_on_mesh({8, 0, 22}, p);
        const Vec3 goal{8, 0, 34};
        crowd->set_destination(a, goal);
        // Negative means not yet recorded, so only the first frame inside 0.3 m counts. At 3.5 m/s
        // a frame covers about 0.06 m, so the agent can't step over that ring unseen.
        float last_speed = -1;
        run_until(10, [&] {
            if (horizontal_distance(crowd->position(a), goal) < 0.3f && last_speed < 0)
                last_speed = crowd->velocity(a).length();
            return horizontal_distance(crowd->position(a), goal) < 0.01f;
        });
        // Half a second more lets the agent settle, so the rest position and speed show whether it
        // stays on the goal or slides past it.
        step(30);
        const Vec3 rest = crowd->position(a);
        const float rest_speed = crowd->velocity(a).length();
        crowd->remove_agent(a);
        return std::tuple{last_speed, rest, rest_speed};
    };
    const auto [braking_speed, braking_rest, braking_rest_speed] = arrival(true);
    const auto [free_speed, free_rest, free_rest_speed] = arrival(false);
    EXPECT_LT(braking_speed, 2.0f);
    EXPECT_GT(free_speed, 3.4f) << "full speed up to the destination";
    EXPECT_LT(horizontal_distance(free_rest, {8, 0, 34}), 0.02f) << "and stops on it";
    EXPECT_EQ(free_rest_speed, 0.0f);
    EXPECT_LT(horizontal_distance(braking_rest, {8, 0, 34}), 0.05f);
    EXPECT_LT(braking_rest_speed, 0.05f);
}

TEST_F(CrowdOn, WrittenVelocityDrivesTheNextUpdate) {
    const AgentId a = add_on_mesh({0, 0, 5});
    ASSERT_EQ(crowd->set_velocity(a, {3, 0, 0}), NavStatus::ok);
    EXPECT_EQ(crowd->velocity(a), (Vec3{3, 0, 0}));
    const Vec3 before = crowd->position(a);
    // Worked out: 3 - 8 / 60 = 2.867 m/s for 1 / 60 s moves the agent about 0.048 m. Coming to
    // rest takes 3 / 8 = 0.375 s, some 23 frames, so the 60 that follow are ample.
    step();
    // With no path the agent brakes at 8 m/s^2: the frame starts at 3 m/s minus one step of braking.
    EXPECT_NEAR(crowd->position(a).x - before.x, (3.0f - 8.0f * kFrame) * kFrame, 1e-3f);
    step(60);
    EXPECT_LT(crowd->velocity(a).length(), 1e-3f);
}

TEST_F(CrowdOn, ZeroDeltaFreezesMotionButSolvesRequests) {
    const AgentId a = add_on_mesh({-5, 0, 5});
    crowd->set_destination(a, {-5, 0, 35});
    step(30);
    const Vec3 held = crowd->position(a);
    const float heading = crowd->heading_deg(a);
    crowd->set_destination(a, {8, 0, 30});
    // A zero delta stands for a paused loop: position and heading must stay exactly equal, while
    // the new request is still solved and replaces the destination.
    for (int i = 0; i < 10; ++i) crowd->update(0);
    EXPECT_EQ(crowd->position(a), held);
    EXPECT_EQ(crowd->heading_deg(a), heading);
    EXPECT_FALSE(crowd->path_pending(a));
    EXPECT_NEAR(crowd->destination(a).x, 8, 1e-3f);
}

// ---- crowds ---------------------------------------------------------------------------------

TEST_F(CrowdOn, AgentsSentThroughEachOtherAvoid) {
    NavInput open;
    add_floor(open, 20, 30);
    bake_course(open);
    const AgentId a = add_on_mesh({0, 0, 3});
    const AgentId b = add_on_mesh({0, 0, 27});
    crowd->set_destination(a, {0, 0, 27});
    crowd->set_destination(b, {0, 0, 3});
    float closest = 100;
    const float took = run_until(20, [&] {
        closest = std::min(closest, horizontal_distance(crowd->position(a), crowd->position(b)));
        // Both must be at their goals in the same frame, so the first to arrive also has to stay
        // there while the other finishes.
        return horizontal_distance(crowd->position(a), {0, 0, 27}) < 0.3f &&
               horizontal_distance(crowd->position(b), {0, 0, 3}) < 0.3f;
    });
    EXPECT_GT(took, 0) << "both arrive";
    EXPECT_GT(closest, 0.9f) << "two 0.5 radius agents kept about their radii apart";
}

TEST_F(CrowdOn, WithoutAvoidanceAgentsWalkThroughEachOther) {
    NavInput open;
    add_floor(open, 20, 30);
    bake_course(open);
    AgentParams ghost;
    ghost.obstacle_avoidance = false;
    const AgentId a = add_on_mesh({0, 0, 3}, ghost);
    const AgentId b = add_on_mesh({0, 0, 27}, ghost);
    crowd->set_destination(a, {0, 0, 27});
    crowd->set_destination(b, {0, 0, 3});
    float closest = 100;
    // The agents close 24 m at up to 7 m/s and meet after about 3.5 s, well within the 12 s. They
    // approach by about 0.12 m per frame, so sampling once per frame can't miss a pass closer than
    // 0.2 m.
    run_until(12, [&] {
        closest = std::min(closest, horizontal_distance(crowd->position(a), crowd->position(b)));
        return false;
    });
    EXPECT_LT(closest, 0.2f);
}

TEST(Crowd, SameCallsGiveTheSameResults) {
    // Each run bakes its own mesh and creates its own crowd, so nothing carries over from the
    // first to the second.
    auto run = [] {
        auto mesh = bake_or_fail(wall_course());
        Crowd crowd(*mesh);
        std::vector<AgentId> ids;
        for (int i = 0; i < 24; ++i) {
            // Lays the agents out in three rows of eight. For i = 10 the column is 2 and the row
            // 1, so it starts at (-4, 0, 4) and heads for (-4, 0, 34.5).
            ids.push_back(crowd.add_agent({-8.0f + (i % 8) * 2.0f, 0, 2.0f + (i / 8) * 2.0f}));
            crowd.set_destination(ids.back(), {-8.0f + (i % 8) * 2.0f, 0, 36.0f - (i / 8) * 1.5f});
        }
        std::vector<float> trace;
        for (int frame = 0; frame < 600; ++frame) {
            crowd.update(kFrame);
            // A warp and a stop in mid-run bring those code paths into the comparison, not just
            // undisturbed walking.
            if (frame == 200) crowd.warp(ids[3], crowd.position(ids[3]) + Vec3{0.4f, 0, 0});
            if (frame == 300) crowd.set_stopped(ids[5], true);
        }
        for (AgentId id : ids) {
            const Vec3 p = crowd.position(id);
            trace.insert(trace.end(), {p.x, p.y, p.z, crowd.heading_deg(id), crowd.remaining_distance(id)});
        }
        return trace;
    };
    // The floats are compared exactly, without tolerance, because the promise is identical
    // results. Each trace holds five values per agent, taken after the last frame.
    EXPECT_EQ(run(), run());
}

// ---- warps and headings ------------------------------------------------------------------

TEST_F(CrowdOn, ShortWarpKeepsThePathLongWarpResolvesIt) {
    const AgentId a = add_on_mesh({-5, 0, 5});
    crowd->set_destination(a, {-5, 0, 35});
    step(30);
    const Vec3 here = crowd->position(a);

    const MeshBinding nudge = crowd->warp(a, here + Vec3{0.4f, 0.3f, 0.2f});
    EXPECT_EQ(nudge.status, NavStatus::ok);
    EXPECT_NEAR(nudge.position.x, here.x + 0.4f, 1e-3f);
    EXPECT_NEAR(nudge.position.y, 0, 0.15f);
    EXPECT_EQ(crowd->position(a), nudge.position);
    EXPECT_FALSE(crowd->path_pending(a));
    EXPECT_TRUE(crowd->has_path(a));

    const float before = crowd->remaining_distance(a);
    const MeshBinding jump = crowd->warp(a, {8, 0, 25});  // past the wall
    EXPECT_EQ(jump.status, NavStatus::ok);
    EXPECT_TRUE(crowd->path_pending(a));
    // Until the next update the distance still belongs to the old path, as with a new destination.
    // Afterwards it is measured from the landing point: 13 m across and 10 m along, about 16.4 m.
    EXPECT_FLOAT_EQ(crowd->remaining_distance(a), before);
    step();
    EXPECT_FALSE(crowd->path_pending(a));
    EXPECT_NEAR(crowd->remaining_distance(a), std::hypot(13.0f, 10.0f), 0.5f);

    // Six metres below the floor is beyond the bind limit. The warp reports off_mesh yet still
    // moves the agent there, and its path is dropped.
    const MeshBinding off = crowd->warp(a, {8, -6, 25});
    EXPECT_EQ(off.status, NavStatus::off_mesh);
    EXPECT_FALSE(crowd->is_on_navmesh(a));
    EXPECT_FALSE(crowd->has_path(a));
    EXPECT_EQ(crowd->position(a), (Vec3{8, -6, 25}));
}

TEST_F(CrowdOn, HeadingTurnsTowardVelocityAtAngularSpeed) {
    const AgentId a = add_on_mesh({-8, 0, 5});
    ASSERT_EQ(crowd->set_heading(a, 0), NavStatus::ok);
    crowd->set_destination(a, {8, 0, 5});  // due +X: heading 90
    step();
    const float per_frame = 120.0f * kFrame;
    // At 120 degrees per second one frame turns 2 degrees. The first update both solves the path
    // and starts the turn, which is why it counts as the first of the 45 frames.
    EXPECT_NEAR(crowd->heading_deg(a), per_frame, 1e-3f);
    step(44);  // 45 frames * 2 deg = 90 deg
    EXPECT_NEAR(crowd->heading_deg(a), 90, 0.5f);
    // The agent is still walking after these 75 frames, so this checks that the heading holds at
    // 90 instead of overshooting or swinging back.
    step(30);
    EXPECT_NEAR(crowd->heading_deg(a), 90, 0.5f);
    const Vec3 f = crowd->rotation(a).forward();
    EXPECT_NEAR(f.x, 1, 1e-3f);
    EXPECT_NEAR(f.z, 0, 1e-2f);
}

TEST_F(CrowdOn, ParamsAreCheckedAndApply) {
    AgentParams bad;
    bad.radius = -1;
    EXPECT_FALSE(crowd->add_agent({0, 0, 5}, bad));
    const AgentId a = add_on_mesh({-5, 0, 2});
    // Bad values are refused on a live agent as well as on creation, where the returned id tests
    // false.
    EXPECT_EQ(crowd->set_params(a, bad), NavStatus::bad_params);
    AgentParams quick;
    quick.speed = 7;
    quick.acceleration = 100;
    ASSERT_EQ(crowd->set_params(a, quick), NavStatus::ok);
    crowd->set_destination(a, {-5, 0, 18});
    // In one second the agent covers at most 7 m of the 16 m to its goal, so it is at full speed
    // and not yet braking when measured.
    step(60);
    EXPECT_NEAR(crowd->velocity(a).length(), 7.0f, 0.1f);
    EXPECT_EQ(crowd->params(a).speed, 7.0f);
}

}  // namespace
}  // namespace engine::nav::test
