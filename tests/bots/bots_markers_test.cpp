// Jump markers: which request a forced marker raises, how often a random spot
// asks for a jump, and the gap jump a combined marker ends in on level 1.
#include <gtest/gtest.h>

#include "game/bots/destination_point.hpp"
#include "tests/bots/bot_stage.hpp"

namespace bots_test {
namespace {

// Places DestinationPoint triggers on a course and checks what a bot does on touching them. Some
// tests call on_trigger_enter directly and read the request flags before any simulation step can
// serve them; the others let bots run into the trigger and watch their velocity. The step-watching
// tests record through probe->on_step, whose callback captures locals by reference, so it is
// cleared before those locals go away. Each test stages its course first, because bots and markers
// are looked up in the world that makes.
struct MarkerCase {
    const char* name;
    bool beklezip, lastjump;
    bool wants_gap, wants_last, wants_lucky;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class ForcedMarker : public BotStage, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(ForcedMarker, RaisesOneRequestOnly) {
    const MarkerCase mc = GetParam();
    Course c;
    c.extra = {trigger("Marker", "", {0, 2, 40}, {30, 4, 2},
                       json::array({{{"type", "DestinationPoint"}, {"levelint", 1}, {"mustjump", true},
                                     {"beklezip", mc.beklezip}, {"lastjump", mc.lastjump}}}))};
    stage(1, c);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    auto* marker = world().find("Marker")->get_component<game::DestinationPoint>();
    // The floor goes first, while all four flags are still clear. After the bot's own entry, a
    // request raised by a non-bot could not be told apart.
    marker->on_trigger_enter(collider("Floor"));
    EXPECT_FALSE(b->beklezip || b->injumplast || b->injumplucky || b->injump) << "only bots are told";
    marker->on_trigger_enter(*b->get_component<engine::CapsuleCollider>());
    EXPECT_EQ(b->beklezip, mc.wants_gap);
    EXPECT_EQ(b->injumplast, mc.wants_last);
    EXPECT_EQ(b->injumplucky, mc.wants_lucky);
    // injump is the flag a random spot raises, so a forced marker has to leave it alone.
    EXPECT_FALSE(b->injump);
}

// The four rows cover both flags in full. With neither set the bot gets injumplucky; with both set
// beklezip wins, so "gap_and_last" expects the gap request and no injumplast.
INSTANTIATE_TEST_SUITE_P(Flags, ForcedMarker,
                         ::testing::Values(MarkerCase{"plain", false, false, false, false, true},
                                           MarkerCase{"gap", true, false, true, false, false},
                                           MarkerCase{"last", false, true, false, true, false},
                                           MarkerCase{"gap_and_last", true, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class Markers : public BotStage {};

// Each entry draws anew: about 2 entries in 5 ask for a jump, the same bot included.
TEST_F(Markers, RandomSpotAsksAboutTwoBotsInFive) {
    Course c;
    c.extra = {trigger("Spot", "", {0, 2, 40}, {30, 4, 2},
                       json::array({{{"type", "DestinationPoint"}, {"levelint", 3}, {"mustjump", false}}}))};
    stage(3, c, 11);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    auto* spot = world().find("Spot")->get_component<game::DestinationPoint>();
    engine::Collider& body = *b->get_component<engine::CapsuleCollider>();
    int asked = 0;
    const int entries = 2000;
    for (int i = 0; i < entries; ++i) {
        // The flag is cleared before each entry. Left set, one request would be counted again on
        // every later pass.
        b->injump = false;
        spot->on_trigger_enter(body);
        asked += b->injump;
        EXPECT_FALSE(b->injumplucky || b->injumplast || b->beklezip);
    }
    // 2000 entries at 2 in 5 give a mean of 800, with a standard deviation of about 22 (the root
    // of 2000 x 0.4 x 0.6). The tolerance of 60 is therefore a little under three deviations.
    EXPECT_NEAR(asked, 800, 60);
}

// Bots running through a random spot on level 3: the ones it asks jump there.
TEST_F(Markers, RandomSpotJumpsSomeOfTheBotsThatRunThrough) {
    Course c;
    std::vector<engine::Vec3> ends;
    // Eight targets 3 units apart, x from -10.5 to 10.5, matching the x positions the bots start
    // from.
    for (int i = 0; i < 8; ++i) ends.push_back({-10.5f + 3 * i, 0, 40});
    c.groups = {ends};
    c.extra = {trigger("Spot", "", {0, 2, 12}, {30, 4, 1},
                       json::array({{{"type", "DestinationPoint"}, {"levelint", 3}, {"mustjump", false}}}))};
    int jumped = 0, runs = 0;
    for (uint64_t seed : {1, 2, 3, 4}) {
        stage(3, c, seed);
        std::vector<game::PatrolAgent*> bots;
        for (int i = 0; i < 8; ++i) {
            bots.push_back(bot({-10.5f + 3 * i, 0.1f, 0}, 1, false));
            // With jumperint at 4 there are no timed jumps on level 3, so a rise seen below comes
            // from the spot.
            bots.back()->jumperint = 4;
        }
        for (auto* b : bots) b->startmove();
        // One flag per bot, so a jump that stays above the speed limit for several steps still
        // counts once.
        std::vector<bool> up(bots.size(), false);
        probe->on_step = [&] {
            for (size_t i = 0; i < bots.size(); ++i)
                if (bots[i]->rb->velocity().y > 4) {
                    EXPECT_NEAR(bots[i]->transform().position().z, 12, 3) << "jumps at the spot";
                    up[i] = true;
                }
        };
        ASSERT_TRUE(run(8));
        probe->on_step = nullptr;
        for (size_t i = 0; i < bots.size(); ++i) {
            // The spot is at z 12 and the targets at z 40, so z above 30 shows that the bot ran
            // through it and did not stop there.
            EXPECT_GT(bots[i]->transform().position().z, 30) << "every bot passes the spot";
            jumped += up[i];
            ++runs;
        }
        rt.reset();
    }
    // Four seeds with eight bots make 32 runs, and 2 in 5 of them is about 13. The bounds 5 and 22
    // lie roughly three standard deviations (2.8 each) to either side.
    EXPECT_GE(jumped, 5);
    EXPECT_LE(jumped, 22) << jumped << " of " << runs;
}

// Level 1: the combined marker ends in the two-stage gap jump, up first and then
// up and forward 0.3 s later, and nothing else.
TEST_F(Markers, CombinedMarkerMakesTheTwoStageGapJump) {
    Course c;
    c.groups = {{{0, 0, 80}}};
    c.extra = {trigger("Marker", "", {0, 2, 10}, {30, 4, 1},
                       json::array({{{"type", "DestinationPoint"}, {"levelint", 1}, {"mustjump", true},
                                     {"beklezip", true}, {"lastjump", true}}}))};
    stage(1, c);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, true);
    ASSERT_EQ(b->jumpfloat, 18);
    std::vector<engine::Vec3> v;
    std::vector<double> t;
    // Recording starts before the bot reaches the marker, so the step ahead of the first kick is
    // in the list and the kick shows up as a difference.
    probe->on_step = [&] {
        v.push_back(b->rb->velocity());
        t.push_back(now());
    };
    ASSERT_GE(until([&] { return !b->inagent; }, 3), 0) << "the marker's request is served";
    // 0.6 s more is enough to include the second stage, due 0.3 s after the first.
    ASSERT_TRUE(run(0.6f));
    probe->on_step = nullptr;
    EXPECT_EQ(logs("son zıplama"), 1u);
    // Velocity changes between steps beyond what gravity gives.
    std::vector<std::pair<double, engine::Vec3>> kicks;
    for (size_t i = 1; i < v.size(); ++i) {
        // Gravity only makes d.y smaller, so a gain above 2 within one step has to come from an
        // upward push.
        engine::Vec3 d = v[i] - v[i - 1];
        if (d.y > 2) kicks.push_back({t[i], d});
    }
    ASSERT_EQ(kicks.size(), 2u);
    // A force F held for one step changes velocity by F x kStep / mass. The checks below are
    // multiples of this: 1500 up for the first stage, then 1000 up and 500 forward for the second.
    const float per_unit = kStep / b->rb->mass() * b->jumpfloat;  // velocity from a force of 1 x jumpfloat
    EXPECT_NEAR(kicks[0].second.z, 0, 0.3f) << "the first stage goes straight up";
    // The factor 0.8 leaves room for what gravity takes off during the same step.
    EXPECT_GT(kicks[0].second.y, 1500 * per_unit * 0.8f);
    EXPECT_NEAR(kicks[1].first - kicks[0].first, 0.3, 2 * kStep);
    EXPECT_NEAR(kicks[1].second.z, 500 * per_unit, 0.3f) << "the second stage adds the forward push";
    EXPECT_GT(kicks[1].second.y, 1000 * per_unit * 0.8f);
    EXPECT_FALSE(b->injumplast || b->injumplucky);
}

}  // namespace
}  // namespace bots_test
