// The zip jumps of levels 7 and 8 on the real loop: requests dropped in the air,
// the jump pad's launch and turn, hopping after a zip until a respawn, and the
// zip field's zippers and forward push.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/bots7_8/zip_stage.hpp"

namespace bots7_8_test {
namespace {

class ZipJumps : public ZipStage {};

struct DropCase {
    int level;
    float up;              // lift-off x jumpfloat of a normal jump
    const char* dropped;   // the log of a dropped request ("" for none)
};

class DroppedInTheAir : public ZipStage, public ::testing::WithParamInterface<DropCase> {};

// A request that comes while the bot is in the air is dropped, not kept for the
// landing; on the ground the same request is served in the next frame.
TEST_P(DroppedInTheAir, ServedOnTheGroundOnly) {
    const DropCase& dc = GetParam();
    stage(dc.level);
    game::ZipCopy* bot = dc.level == 7 ? static_cast<game::ZipCopy*>(zip_bot<game::PatrolAgent7>())
                                       : zip_bot<game::PatrolAgent8>();
    ASSERT_TRUE(run(0.3f));
    bot->isgrounded = false;
    bot->injump = bot->injumpsa = true;
    ASSERT_TRUE(frames(1));
    EXPECT_FALSE(bot->injump || bot->injumpsa) << "the requests are gone";
    EXPECT_TRUE(bot->inagent) << "no jump was made";
    EXPECT_LT(bot->rb->velocity().y, 1.0f);
    if (*dc.dropped) {
        EXPECT_EQ(logs(dc.dropped), 1u);
    }
    ASSERT_TRUE(frames(10));
    EXPECT_TRUE(bot->inagent) << "nor later";

    bot->isgrounded = true;
    bot->injump = true;
    ASSERT_TRUE(frames(1));
    EXPECT_FALSE(bot->inagent);
    EXPECT_TRUE(bot->jumpkilit);
    EXPECT_NEAR(bot->rb->velocity().y, dc.up * bot->jumpfloat, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Copies, DroppedInTheAir,
                         ::testing::Values(DropCase{7, 1.1f, ""}, DropCase{8, 1.9f, "botjump_kapalı"}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// A pad throws the bot up and forward, turns it left while it flies and, half a second
// later, back to the heading it started with.
TEST_F(ZipJumps, PadLaunchTurnsLeftForHalfASecondAndBack) {
    stage(8);
    auto* bot = zip_bot<game::PatrolAgent8>();
    ASSERT_TRUE(run(0.2f));
    const float jf = bot->jumpfloat;
    zone("jumppad", bot->transform().position(), {6, 0.8f, 6});
    ASSERT_GE(until([&] { return bot->jumppadforce; }, 0.2f), 0) << "the pad's trigger";
    const double launched = now();
    EXPECT_FALSE(bot->inagent);
    EXPECT_NEAR(bot->rb->velocity().y, 2.1f * jf, 0.5f);
    EXPECT_NEAR(bot->rb->velocity().z, 0.8f * jf, 0.3f);

    float most_left = 0, at_turn_back = 0;
    bool cruising = false;
    until([&] {
        const double t = now() - launched;
        if (t > 0.15 && t < 0.5) cruising = cruising || std::abs(bot->rb->velocity().z - 0.6f * jf) < 0.3f;
        if (t < 0.6) most_left = std::min(most_left, yaw(bot->game_object()));
        if (t < 0.62) at_turn_back = yaw(bot->game_object());
        return t > 1.6;
    }, 2.0f);
    EXPECT_TRUE(cruising) << "0.1 s after the launch it flies on at 0.6 x jumpfloat";
    EXPECT_LT(most_left, -20.0f) << "turning toward 30 degrees left";
    EXPECT_LT(at_turn_back, -20.0f) << "still left when the turn back begins";
    EXPECT_NEAR(yaw(bot->game_object()), 0.0f, 1.5f) << "back to the start heading";
}

// After its first zip trigger a level-8 bot hops at every entry into a "ground" trigger,
// until it respawns; the respawn picks a target once it runs again.
TEST_F(ZipJumps, Level8HopsAfterAZipUntilItRespawns) {
    bots_test::Course course;
    course.groups = {{{0, 0, 60}}};
    course.extra.push_back(trigger("GroundSense", "ground", {0, 0.4f, 40}, {30, 1.4f, 120}));
    stage(8, course);
    auto* bot = zip_bot<game::PatrolAgent8>({0, 0.1f, 0}, 1, true);
    ASSERT_TRUE(run(0.5f));
    ASSERT_TRUE(bot->inagent);
    EXPECT_EQ(logs("normalzipla"), 0u) << "no zip yet: the ground trigger only keeps it in agent mode";

    engine::GameObject* zip = zone("ziprandom", bot->transform().position(), {6, 4, 2});
    ASSERT_TRUE(frames(2));
    world().destroy(zip);  // the respawned bot must not run through it again
    ASSERT_TRUE(run(3.0f));
    EXPECT_TRUE(bot->zipzip);
    EXPECT_GE(logs("normalzipla"), 4u) << "a hop at every landing";

    bot->LoadCheckPoint();
    EXPECT_FALSE(bot->zipzip);
    ASSERT_TRUE(run(0.8f));
    const size_t hops = logs("normalzipla");
    const size_t picks = logs("gotonext_point");
    ASSERT_TRUE(run(1.5f));
    EXPECT_EQ(logs("normalzipla"), hops) << "no hops after the respawn";
    EXPECT_TRUE(bot->inagent);
    EXPECT_GE(picks, 1u);
}

struct FieldCase {
    bool zipper;
};

class ZipField : public ZipStage, public ::testing::WithParamInterface<FieldCase> {};

// In the zip field every bot jumps as it enters; on the pads a zipper jumps again and
// again, any other bot is pushed along the course at step time x 300 (6 per second)
// until it bumps into a pad edge, which makes it jump.
TEST_P(ZipField, ZippersHopOthersArePushedToTheEdge) {
    const bool zipper = GetParam().zipper;
    bots_test::Course course;
    course.extra.push_back(trigger("Field", "ziprandom", {0, 3, 30}, {30, 8, 60}));
    course.extra.push_back(trigger("Pads", "ground", {0, 0.4f, 28}, {30, 1.4f, 40}));
    course.extra.push_back({{"name", "Edge"}, {"tag", "hexetraf"}, {"position", {0, 0.175, 40}},
                            {"scale", {30, 0.35, 0.5}}, {"components", json::array({{{"type", "BoxCollider"}}})}});
    stage(7, course);
    auto* bot = zip_bot<game::PatrolAgent7>({0, 0.1f, -6}, 1, false);
    bot->zipper = zipper;
    bot->startmove();
    ASSERT_TRUE(run(0.3f));
    bot->agent->set_destination({0, 0, 30});
    ASSERT_GE(until([&] { return bot->inmaze; }, 3.0f), 0) << "it runs into the field";
    EXPECT_EQ(logs("22"), 1u);
    ASSERT_GE(until([&] { return !bot->inagent; }, 0.2f), 0) << "and jumps at once";

    auto pushes = samples(150, [&] { return std::pair{bot->mazemove, bot->rb->velocity().z}; });
    const bool pushed = std::any_of(pushes.begin(), pushes.end(),
                                    [](auto p) { return p.first && std::abs(p.second - 6.0f) < 0.3f; });
    if (zipper) {
        EXPECT_FALSE(pushed);
        EXPECT_GE(logs("kontrollü zipla"), 3u) << "a jump at the field's edge and at every pad";
    } else {
        EXPECT_TRUE(pushed) << "6 per second along z";
        EXPECT_GE(until([&] { return logs("hexetrafdegdi") > 0; }, 4.0f), 0) << "the edge";
        EXPECT_FALSE(bot->mazemove);
        EXPECT_GE(logs("kontrollü zipla"), 2u) << "the edge made it jump";
    }
}

INSTANTIATE_TEST_SUITE_P(Bots, ZipField, ::testing::Values(FieldCase{true}, FieldCase{false}),
                         [](const auto& info) { return info.param.zipper ? "zipper" : "pushed"; });

}  // namespace
}  // namespace bots7_8_test
