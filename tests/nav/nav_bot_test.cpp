// A bot: a dynamic body driven by its agent, knocked into body mode and picked up
// again by the agent where it landed. Real physics and navigation services.
#include "nav_scene_fixture.hpp"

namespace nav_scene {
namespace {

using engine::Vec3;

class NavBotTest : public NavSceneTest {};

TEST_F(NavBotTest, SwitchesBetweenAgentModeAndBodyModeAndIsPickedUpWhereItLands) {
    floor();
    engine::GameObject* b = bot("bot", {-5, 0, -5});
    auto* a = b->get_component<engine::NavMeshAgent>();
    auto* rb = b->get_component<engine::Rigidbody>();
    frames(1);
    ASSERT_TRUE(a->is_on_navmesh());

    // Agent mode: the agent drives the object, physics follows as teleports and gravity does not sink it.
    ASSERT_TRUE(a->set_destination({-5, 0, 5}));
    frames(50);
    Vec3 p = b->transform().position();
    EXPECT_GT(p.z, -3.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.2f);
    // The body is one physics step behind the agent's write (6 m/s * 0.02 s).
    EXPECT_NEAR((rb->position() - p).length(), 0.0f, 0.15f);
    EXPECT_GT(rb->velocity().y, -0.5f);  // no fall speed piled up under the teleports

    // Knocked: body mode. Physics throws it forward and up; the transform follows the body.
    a->set_enabled(false);
    rb->set_velocity({4, 5, 2});
    frames(10);
    EXPECT_GT(b->transform().position().y, 0.5f);  // airborne, not held by the agent
    frames_until([&] { return rb->velocity().length() < 0.05f; }, 300);
    Vec3 landed = b->transform().position();
    EXPECT_GT(landed.x, p.x + 2.0f);
    EXPECT_NEAR(landed.y, 0.0f, 0.05f);  // feet on the floor

    // Agent mode again: bound where it landed, and it walks on.
    a->set_enabled(true);
    EXPECT_TRUE(a->is_on_navmesh());
    EXPECT_NEAR(flat_distance(b->transform().position(), landed), 0.0f, 0.05f);
    ASSERT_TRUE(a->set_destination({0, 0, 20}));
    frames_until([&] { return flat_distance(b->transform().position(), {0, 0, 20}) < 0.4f; }, 600);
    EXPECT_NEAR(flat_distance(b->transform().position(), {0, 0, 20}), 0.0f, 0.4f);
    EXPECT_NEAR(b->transform().position().y, 0.0f, 0.2f);
    EXPECT_NEAR((rb->position() - b->transform().position()).length(), 0.0f, 0.2f);
}

TEST_F(NavBotTest, APushByPhysicsIsTakenAsAWarpBeforeSteering) {
    floor();
    engine::GameObject* b = bot("bot", {0, 0, 0});
    auto* a = b->get_component<engine::NavMeshAgent>();
    frames(1);
    ASSERT_TRUE(a->set_destination({0, 0, 20}));
    frames(20);
    // A script (or a collision) shoves the object sideways; the agent continues from there.
    Vec3 p = b->transform().position();
    b->transform().set_position(p + Vec3{3, 0, 0});
    frames(1);
    EXPECT_GT(b->transform().position().x, 2.5f);
    EXPECT_TRUE(a->has_path());
    frames_until([&] { return flat_distance(b->transform().position(), {0, 0, 20}) < 0.4f; }, 600);
    EXPECT_NEAR(flat_distance(b->transform().position(), {0, 0, 20}), 0.0f, 0.4f);
}

TEST_F(NavBotTest, ThirtyBotsShareTheCrowdAndLeaveTheListWhenDestroyed) {
    floor();
    std::vector<engine::GameObject*> bots;
    for (int i = 0; i < 30; ++i) bots.push_back(bot("bot" + std::to_string(i), {-9.0f + 0.6f * float(i), 0, -8}));
    frames(1);
    auto* nav = world->service<engine::NavigationService>();
    EXPECT_EQ(nav->agent_count(), 30u);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(bots[i]->get_component<engine::NavMeshAgent>()->set_destination({-9.0f + 0.6f * float(i), 0, 25}));
    frames(100);
    for (int i = 0; i < 30; i += 3) world->destroy(bots[i]);
    frames(1);
    EXPECT_EQ(nav->agent_count(), 20u);
    EXPECT_EQ(nav->crowd()->agent_count(), 20u);
    frames(400);
    int arrived = 0;
    for (int i = 1; i < 30; ++i)
        if (i % 3 && bots[i]->transform().position().z > 22) ++arrived;
    EXPECT_EQ(arrived, 20);
}

}  // namespace
}  // namespace nav_scene
