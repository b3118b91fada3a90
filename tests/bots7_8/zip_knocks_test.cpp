// What knocks the bots of levels 7 and 8 and how they get up: the bomb's blast, the
// candy bar, and the zones these copies have no reaction to.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/bots7_8/zip_stage.hpp"

namespace bots7_8_test {
namespace {

class ZipKnocks : public ZipStage {
protected:
    game::ZipCopy* make(int level) {
        if (level == 7) return zip_bot<game::PatrolAgent7>();
        return zip_bot<game::PatrolAgent8>();
    }
    // A contact from `other` as the physics reports it, with normal `normal`.
    static engine::Collision touch(engine::GameObject& other, engine::Vec3 normal) {
        engine::Collision c;
        c.game_object = &other;
        c.collider = other.get_component<engine::Collider>();
        c.contacts.push_back({other.transform().position(), normal});
        return c;
    }
};

// A bot in the field that stays in the bomb's zone until the timer ends is thrown by the blast; once it
// is down again it gets up 1 to 1.5 s later, upright and facing along the course, free to
// zip again.
TEST_F(ZipKnocks, BombThrowsTheBotAndItGetsUpAfterLanding) {
    bots_test::Course course;
    course.extra.push_back({{"prefab", "prefabs/obstacles/bomb"}, {"name", "Bomb"}, {"position", {2, 0, 10}}});
    stage(7, course);
    auto* bot = zip_bot<game::PatrolAgent7>({0, 0.1f, 10});
    // In the field a bot runs in body mode, pushed along the course.
    bot->agent->set_enabled(false);
    bot->inagent = false;
    ASSERT_TRUE(run(2.8f));
    bot->mazemove = true;
    ASSERT_GE(until([&] { return bot->inexplode; }, 1.0f), 0) << "the timer runs 3 s";
    EXPECT_FALSE(bot->mazemove);
    EXPECT_EQ(bot->rb->constraints(), unsigned(engine::ConstraintsNone));
    ASSERT_TRUE(frames(2));
    EXPECT_GT(bot->rb->velocity().length(), 5.0f) << "thrown by the explosion";
    size_t calls = 0;
    for (auto& l : lines) calls += l["ev"] == "bot_call" && l["call"] == "bombkontrol";
    EXPECT_EQ(calls, 1u);

    ASSERT_GE(until([&] { return bot->inbeklebombkalk; }, 4.0f), 0) << "it lands";
    EXPECT_FALSE(bot->inexplode);
    const double landed = now();
    ASSERT_GE(until([&] { return !bot->inbeklebombkalk; }, 2.0f), 0);
    EXPECT_GE(now() - landed, 0.98);
    EXPECT_LE(now() - landed, 1.52);
    EXPECT_TRUE(bot->zipzip && bot->isgrounded);
    EXPECT_EQ(logs("hexetrafdegdi"), 1u);
    EXPECT_GT(engine::dot(bot->transform().up(), engine::Vec3::up()), 0.9999f) << "upright";
    EXPECT_NEAR(yaw(bot->game_object()), 0.0f, 1.0f) << "facing along the course";
    EXPECT_EQ(bot->rb->constraints(), unsigned(engine::FreezeRotationX | engine::FreezeRotationZ));
}

// A later bomb cancels the get-up of the earlier one.
TEST_F(ZipKnocks, ASecondBlastCancelsThePendingGetUp) {
    stage(7);
    auto* bot = zip_bot<game::PatrolAgent7>();
    bot->bombkontrol();
    engine::GameObject* floor = world().find("Floor");
    bot->on_collision_enter(touch(*floor, {0, 1, 0}));
    EXPECT_TRUE(bot->inbeklebombkalk);
    bot->bombkontrol();
    ASSERT_TRUE(run(2.0f));
    EXPECT_TRUE(bot->inexplode) << "waiting for its next landing";
    EXPECT_EQ(logs("hexetrafdegdi"), 0u);
}

class CandyOnZipCopies : public ZipKnocks, public ::testing::WithParamInterface<int> {};

// The candy bar knocks the agent out with the editor's velocity (zero here) plus 4 x the
// contact normal in x and z, and the bot runs again 1 s later. A level-8 bot is no longer
// counted as knocked once it runs: its ground triggers act on it again.
TEST_P(CandyOnZipCopies, PushedAlongTheNormalAndUpAgainAfterOneSecond) {
    const int level = GetParam();
    stage(level);
    game::ZipCopy* bot = make(level);
    ASSERT_TRUE(run(0.3f));
    engine::GameObject* bar = world().create_object("bar");
    bar->set_tag(engine::Name("candybar"));
    bar->add_component<engine::BoxCollider>();
    bar->transform().set_position({0, -40, 0});
    const engine::Vec3 normal = engine::Vec3(0.6f, 0, -0.8f);
    bot->on_collision_enter(touch(*bar, normal));
    EXPECT_TRUE(bot->inbounce);
    EXPECT_FALSE(bot->inagent);
    EXPECT_EQ(logs("candybarHit"), 1u);
    EXPECT_NEAR(bot->rb->velocity().x, 4 * normal.x, 1e-3f);
    EXPECT_NEAR(bot->rb->velocity().z, 4 * normal.z, 1e-3f);
    ASSERT_GE(until([&] { return bot->inagent; }, 1.2f), 0.95f);
    EXPECT_EQ(bot->rb->constraints(), unsigned(engine::FreezeRotation));
    if (level == 8) {
        EXPECT_FALSE(bot->inbounce);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CandyOnZipCopies, ::testing::Values(7, 8),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// A ball knocks a level-8 bot down; its get-up 2 s later finds it still off the navigation
// mesh (held in the air here) and tries again until it can run, since the landings of this
// level leave a knocked bot alone.
TEST_F(ZipKnocks, Level8BallGetUpWaitsUntilTheBotIsBackOnTheMesh) {
    stage(8);
    auto* bot = zip_bot<game::PatrolAgent8>();
    ASSERT_TRUE(run(0.3f));
    engine::GameObject* ball = world().create_object("ball");
    ball->set_tag(engine::Name("jumpball"));
    ball->add_component<engine::SphereCollider>();
    ball->transform().set_position({0, -40, 0});
    bot->on_collision_enter(touch(*ball, {0, 0, 1}));
    EXPECT_TRUE(bot->inbounce && bot->injumpball);
    EXPECT_FALSE(bot->inagent);
    EXPECT_EQ(logs("botball_kick"), 1u);
    probe->on_step = [&] {
        bot->transform().set_position({0, 9, 0});
        bot->rb->set_velocity({});
    };
    ASSERT_TRUE(run(2.4f));
    EXPECT_FALSE(bot->inagent) << "the get-up found it off the mesh";
    probe->on_step = nullptr;
    ASSERT_GE(until([&] { return bot->inagent; }, 2.0f), 0) << "a later try gets it up";
    EXPECT_FALSE(bot->inbounce || bot->injumpball);
}

struct IgnoredCase {
    int level;
    const char* tag;
};

class IgnoredZones : public ZipKnocks, public ::testing::WithParamInterface<IgnoredCase> {};

// These copies have no reaction to the destroy, slow-down and speed zones of other levels.
TEST_P(IgnoredZones, LeaveTheBotAsItWas) {
    const IgnoredCase& ic = GetParam();
    stage(ic.level);
    game::ZipCopy* bot = make(ic.level);
    const float speed = bot->agent->speed();
    engine::GameObject* o = &bot->game_object();
    zone(ic.tag, bot->transform().position());
    ASSERT_TRUE(run(0.3f));
    EXPECT_TRUE(world().find(o->name()) != nullptr) << "not destroyed";
    EXPECT_FLOAT_EQ(bot->agent->speed(), speed);
    EXPECT_TRUE(bot->inagent);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, IgnoredZones,
    ::testing::Values(IgnoredCase{7, "destroy"}, IgnoredCase{7, "slowdown"}, IgnoredCase{7, "speeder"},
                      IgnoredCase{7, "speederters"}, IgnoredCase{8, "destroy"}, IgnoredCase{8, "slowdown"},
                      IgnoredCase{8, "speeder"}, IgnoredCase{8, "speederters"}),
    [](const auto& info) { return "level" + std::to_string(info.param.level) + "_" + info.param.tag; });

}  // namespace
}  // namespace bots7_8_test
