// Round start on the real loop: the quota from the round counter, the spawn of
// the player and 30 bots, the bot copies each level keeps, and the order of
// camera hand-over, countdown and release.
#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>

#include "engine/core/world.hpp"
#include "engine/nav/components.hpp"
#include "engine/render/components.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/bots/script_controller.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/flow/finishcontrol.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/player/CharacterControls.hpp"
#include "race_fixture.hpp"
#include "scratch_scenes.hpp"

using namespace game_start;
using game::mainmanager;
using game::script_controller;

namespace {

// --- the quota rule on its own: every value of the range comes up, nothing outside it ---

struct QuotaCase {
    // In these cases lastint, the quota stored by the round before, becomes the total once counter
    // is above 0. With counter 0 it is ignored: a stored 11 still gives a total of 30.
    int counter, level, lastint;
    // Both ends of the quota range are included.
    int lo, hi, total;
};

class QuotaRule : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(QuotaRule, DrawsEveryQuotaOfTheRangeAndNothingElse) {
    const QuotaCase& c = GetParam();
    // The fixed seed repeats the same draws on every run. The widest range has six values, so 400
    // even draws give each about 67 hits and a missing value points to the rule, not to chance.
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        game::RoundQuota q = game::round_quota(c.counter, c.level, c.lastint, random);
        ASSERT_GE(q.quota, c.lo);
        ASSERT_LE(q.quota, c.hi);
        ASSERT_EQ(q.total, c.total);
        seen.insert(q.quota);
    }
    // The loop has already ruled out values outside the range, so the count alone proves that all
    // came up: 23 - 18 + 1 = 6 for round 1.
    EXPECT_EQ(int(seen.size()), c.hi - c.lo + 1) << "both ends of the range must come up";
}

INSTANTIATE_TEST_SUITE_P(Rounds, QuotaRule,
                         ::testing::Values(QuotaCase{0, 1, 30, 18, 23, 30},    // round 1: total always 30
                                           QuotaCase{0, 9, 11, 18, 23, 30},    // ... whatever was stored
                                           QuotaCase{1, 1, 21, 10, 11, 21},    // round 2: last quota counted
                                           QuotaCase{1, 9, 19, 8, 9, 19},      // survival level keeps fewer
                                           QuotaCase{2, 4, 11, 1, 1, 11},      // final: one winner
                                           QuotaCase{2, 9, 9, 1, 1, 9}),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so a new case needs a
                             // counter and level pair not used above, or another part in the name.
                             return "counter" + std::to_string(info.param.counter) + "_level" +
                                    std::to_string(info.param.level);
                         });

// --- level 1 through the real loop ---

struct RoundCase {
    const char* name;
    // Empty means a first round, because every test starts with a fresh data folder.
    std::vector<std::pair<std::string, int>> prefs;
    int lo, hi, total;
};

class LevelOneRound : public RaceTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(LevelOneRound, ShowsTheQuotaStoresItAndHandsItToTheFinishLine) {
    const RoundCase& c = GetParam();
    boot(3, c.prefs);
    play(1, 1.0f);

    auto texts = events("text");
    ASSERT_FALSE(texts.empty());
    std::smatch m;
    // The match keeps iterators into this string, so it has to be a named variable that lives
    // until m[1] is read.
    std::string shown = texts.front()["value"];
    ASSERT_TRUE(std::regex_match(shown, m, std::regex("0/(\\d+)"))) << shown;
    int q = std::stoi(m[1]);
    EXPECT_GE(q, c.lo);
    EXPECT_LE(q, c.hi);

    auto* finish = world().find_object_of_type<game::finishcontrol>();
    ASSERT_NE(finish, nullptr);
    // Compared with the number on screen rather than the range: showing 19 and handing over 20
    // would fail although both are allowed.
    EXPECT_EQ(finish->qualifiedint, q);
    EXPECT_EQ(finish->totalint, c.total);
    EXPECT_EQ(finish->levelint, 1);

    // Collects every write, so a second write fails the test even if it repeats the right value.
    // The 21 set up for the second round must not appear here either.
    std::vector<int> lastint_writes;
    for (auto& p : events("pref"))
        if (p["key"] == "lastint") lastint_writes.push_back(p["value"]);
    EXPECT_THAT(lastint_writes, ::testing::ElementsAre(q)) << "one write of this round's quota";
}

INSTANTIATE_TEST_SUITE_P(
    Counters, LevelOneRound,
    ::testing::Values(RoundCase{"first", {}, 18, 23, 30},
                      RoundCase{"second", {{"howmanywin", 1}, {"lastint", 21}}, 10, 11, 21},
                      RoundCase{"final", {{"howmanywin", 2}, {"lastint", 11}}, 1, 1, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceTest, SpawnsThePlayerAndThirtyBotsOnDistinctSpawnPoints) {
    // The 7 is what the skin names ending in "_07" are checked against further down.
    boot(11, {{"currentint", 7}});
    play(1, 3.0f);

    auto spawns = events("spawn");
    // One player and 30 bots.
    ASSERT_EQ(spawns.size(), 31u);
    EXPECT_EQ(spawns.front()["tag"], "Player") << "the player comes first";
    EXPECT_GE(spawns.front()["t"].get<double>(), 0.5 - 1e-6);
    // Distinct points, each one of the scene's spawn points (compared on the ground plane:
    // a bot's agent settles it onto the navmesh height as it is placed).
    auto ground_key = [](double x, double z) { return std::pair{std::lround(x * 100), std::lround(z * 100)}; };
    // Positions are rounded to hundredths, so tiny float differences do not make two keys of one
    // point. The set merges equal keys, and 31 keys for 31 spawns means nobody shares a point.
    std::set<std::pair<long, long>> at;
    for (size_t i = 1; i < spawns.size(); ++i) EXPECT_EQ(spawns[i]["tag"], "Bot");
    for (auto& s : spawns) at.insert(ground_key(s["pos"][0], s["pos"][2]));
    EXPECT_EQ(at.size(), 31u) << "no spawn point is used twice";
    engine::GameObject* points = world().find("Spawn Points");
    ASSERT_NE(points, nullptr);
    std::set<std::pair<long, long>> spawn_points;
    for (auto* p : points->children())
        spawn_points.insert(ground_key(p->transform().position().x, p->transform().position().z));
    // Together with the distinct keys above, this shows that each runner has a scene point of its
    // own.
    for (auto& p : at) EXPECT_TRUE(spawn_points.count(p)) << "a runner spawned off the spawn points";

    // The skin read from "currentint" dresses the player.
    auto* player = world().find_object_of_type<game::CharacterControls>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->bodyrenderer && player->glassrenderer && player->bagrenderer);
    EXPECT_EQ(player->bodyrenderer->material()->name, "skin_body_07");
    EXPECT_EQ(player->glassrenderer->material()->name, "skin_glass_07");
    EXPECT_EQ(player->bagrenderer->material()->name, "skin_bag_07");
    EXPECT_EQ(player->levelint, 1);

    // The camera was pointed at the character.
    auto* rig = world().find_object_of_type<game::CameraManager>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->target.get(), &player->game_object());
}

TEST_F(RaceTest, LevelOneBotsKeepOnlyTheirOwnBehaviour) {
    boot(5);
    play(1, 3.0f);
    auto bots = world().find_objects_of_type<script_controller>();
    // Asserted first, because the loop below would pass without checking anything if no bots were
    // found.
    ASSERT_EQ(bots.size(), 30u);
    for (auto* b : bots) {
        auto& o = b->game_object();
        EXPECT_EQ(b->levelint, 1);
        auto* keep = o.get_component<game::PatrolAgent>();
        ASSERT_NE(keep, nullptr);
        EXPECT_TRUE(keep->enabled()) << "the controller enables the level's behaviour";
        // Counted through the shared base class, so copies of other types are included. One in
        // total, with a PatrolAgent found above, means nothing else is left.
        EXPECT_EQ(o.get_components<game::BotAgentBase>().size(), 1u) << "the other copies are removed";
        // Colours come from the skin arrays the round control holds.
        auto* body = o.find_child("mellomain/MELLOKINS/BodyStroke.001")->get_component<engine::MeshRenderer>();
        // Only the prefix is checked, since the bot's skin number is not fixed by this test.
        EXPECT_THAT(body->material()->name, ::testing::StartsWith("skin_bag_"));
    }
}

// --- the survival level's rule and its bot copy, on a scratch scene with build index 9 ---

TEST_F(RaceTest, SurvivalLevelShowsRunnersLeftAndKeepsItsOwnBotCopy) {
    // The same input as the survival case of the quota rule: counter 1 and a stored 19 give a
    // quota of 8 or 9.
    boot(9, {{"howmanywin", 1}, {"lastint", 19}});
    load_scratch(round_scene(31, 9), 9);
    ASSERT_TRUE(run(2.5f)) << world().error();

    auto texts = events("text");
    ASSERT_FALSE(texts.empty());
    // The first number is 30 while the finish line's total is the stored 19, so the two are
    // separate values and must not be merged.
    EXPECT_THAT(texts.front()["value"].get<std::string>(), ::testing::AnyOf("30/8", "30/9"));
    auto* finish = world().find_object_of_type<game::finishcontrol>();
    EXPECT_EQ(finish->totalint, 19);

    auto bots = world().find_objects_of_type<script_controller>();
    ASSERT_EQ(bots.size(), 30u);
    for (auto* b : bots) {
        auto copies = b->game_object().get_components<game::BotAgentBase>();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(dynamic_cast<game::PatrolAgent9*>(copies[0]), nullptr);
        EXPECT_TRUE(copies[0]->enabled());
    }
}

TEST_F(RaceTest, TooFewSpawnPointsStopTheRunWithOneClearLine) {
    boot();
    // The scene has 12 spawn points where 31 are needed. The shortage has to be found before the
    // first spawn, which is why the trace must hold no spawn at all.
    load_scratch(round_scene(12), 1);
    EXPECT_FALSE(run(2.0f));
    EXPECT_THAT(world().error(), ::testing::HasSubstr("31 spawn points"));
    EXPECT_THAT(world().error(), ::testing::HasSubstr("found 12"));
    EXPECT_TRUE(events("spawn").empty()) << "no partial field";
}

// --- hand-over, countdown, release ---

TEST_F(RaceTest, CountdownFollowsTheHandOverAndReleasesThePlayerBeforeTheBots) {
    boot(2);
    std::string error;
    ASSERT_TRUE(rt->start_scene(1, error)) << error;

    // -1 means not seen yet. Each time is taken once, after the first frame in which the state
    // shows, so it can lie up to a frame behind the change itself.
    double panel_at = -1, player_at = -1;
    // The pointer serves only to tell the bots apart, and each keeps the time of its first
    // released frame.
    std::map<const game::PatrolAgent*, double> bot_release;
    engine::Vec3 placed{}, stood{};
    bool seen_player = false;
    // Stops as soon as all 30 bots are released, or after 840 frames (14 seconds), when the
    // assertions below name the stage that was not reached.
    for (int f = 0; f < 60 * 14 && bot_release.size() < 30; ++f) {
        ASSERT_TRUE(frames(1)) << world().error();
        double t = world().time().time;
        auto* mm = world().find_object_of_type<mainmanager>();
        ASSERT_NE(mm, nullptr);
        if (panel_at < 0 && mm->toppanel && mm->toppanel->active_self()) panel_at = t;
        if (auto* player = mm->playerscript.get()) {
            if (!seen_player) placed = player->transform().position();
            seen_player = true;
            // Checked before stood is updated, so the position of the release frame, in which he
            // may already have moved, is left out.
            if (player_at < 0 && player->isstart) player_at = t;
            if (player_at < 0) stood = player->transform().position();
        }
        for (auto* b : world().find_objects_of_type<game::PatrolAgent>())
            if (b->isstart && !bot_release.count(b)) bot_release[b] = t;
    }
    auto* mm = world().find_object_of_type<mainmanager>();
    double handover = first_log_time("inobserver == false");
    ASSERT_GT(handover, 0) << "the camera's intro ended";
    ASSERT_GT(panel_at, 0) << "the countdown started";
    ASSERT_GT(player_at, 0) << "the player was released";
    // The earliest moment is one second plus beginningwaittime after the camera's log line; the
    // small tolerance absorbs rounding.
    EXPECT_GE(panel_at, handover + 1.0 + mm->beginningwaittime - 1e-3) << "countdown only after the hand-over";

    // Later events overwrite earlier ones, so this ends up as the last music start. Without one it
    // stays -1 and the next check fails.
    double music_at = -1;
    for (auto& a : events("anim"))
        if (a["param"] == "gamemusic" && a["value"] == true) music_at = a["t"];
    EXPECT_GE(music_at, panel_at + 3.0) << "the music starts once the countdown clip has ended";
    // The tolerance lets the player be released in the same frame as the music starts.
    EXPECT_GT(player_at, music_at - 1e-6);

    ASSERT_EQ(bot_release.size(), 30u) << "every bot was released";
    // Strictly later: both times are read once per frame, so a bot released in the player's own
    // frame would have an equal time and fail.
    for (auto& [bot, t] : bot_release) EXPECT_GT(t, player_at) << "the player goes first";
    // Only x and z are compared, so settling onto the ground does not count as movement.
    EXPECT_LT(std::hypot(stood.x - placed.x, stood.z - placed.z), 0.05) << "nothing moves him before the release";
}

}  // namespace
