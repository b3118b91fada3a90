// The level report's figures come from the rounds it plays: each count is the sum of
// the trace events behind it, and the per-round figures add up to the level's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <sstream>

#include "app/report.hpp"

namespace {

// Adds up the values and ignores the keys; an empty map gives 0.
int sum(const std::map<int, int>& m) {
    return std::accumulate(m.begin(), m.end(), 0, [](int a, const auto& p) { return a + p.second; });
}

TEST(LevelReport, TwoSeedsOfALevelAddUp) {
    // Without the environment variable the assets are looked for relative to the working
    // directory.
    const char* assets = std::getenv("PARTYRUN_ASSETS");
    app::ReportOptions o;
    o.seeds = 2;
    o.first_seed = 4;
    o.max_seconds = 240;
    // These are counted from the raw trace text, apart from the report's own figures, so the two
    // can be compared at the end.
    int respawn_lines = 0, crossing_lines = 0, call_lines = 0, player_crossings = 0;
    app::LevelReport level = app::run_level_report(assets ? assets : "assets", 4, o, [&](const std::string& l, bool pilot) {
        bool finish = l.find("\"ev\":\"finish\"") != std::string::npos;
        // Lines flagged as pilot count only towards the player's crossings. Returning early keeps
        // their bot events out of the other three counts.
        if (pilot) {
            player_crossings += finish && l.find("\"tag\":\"Player\"") != std::string::npos;
            return;
        }
        respawn_lines += l.find("\"ev\":\"bot_respawn\"") != std::string::npos;
        call_lines += l.find("\"ev\":\"bot_call\"") != std::string::npos;
        // A bot's finish counts only when its line also says "open":true. The match is on plain
        // text, so it relies on the trace having no spaces around its colons.
        crossing_lines += finish && l.find("\"tag\":\"Bot\"") != std::string::npos && l.find("\"open\":true") != std::string::npos;
    });
    ASSERT_EQ(level.rounds.size(), 2u);
    EXPECT_EQ(level.name, "4_ballstorm");
    int respawns = 0, crossings = 0, calls = 0, finished = 0;
    for (const app::RoundFigures& r : level.rounds) {
        EXPECT_EQ(r.bots, 30) << "seed " << r.seed;
        EXPECT_EQ(int(r.bot_times.size()), r.crossings);
        EXPECT_LE(r.crossings, r.bots);
        // A round that did not end by itself may fall short of the quota, so the check applies
        // only to those that did.
        if (r.ended) {
            EXPECT_GE(r.crossings, r.quota) << "a round ends by itself only when the bots fill the quota";
        }
        EXPECT_EQ(sum(r.falls), r.bot_respawns + r.player_respawns) << "every fall is placed in one band";
        EXPECT_EQ(sum(r.knocks), r.bot_knocks + r.player_knocks);
        if (r.player_finished) {
            EXPECT_GT(r.player_time, 0);
        }
        // As integers this reads "qualified implies finished": only qualified without finished, 1
        // <= 0, fails.
        EXPECT_LE(int(r.player_qualified), int(r.player_finished));
        for (float t : r.bot_times) EXPECT_GT(t, 0);
        respawns += r.bot_respawns;
        crossings += r.crossings;
        calls += r.obstacle_calls;
        finished += r.player_finished;
    }
    // The sums over both rounds must equal the counts taken from the trace lines, so an event
    // missed or counted twice in the figures shows up here.
    EXPECT_EQ(respawns, respawn_lines);
    EXPECT_EQ(crossings, crossing_lines);
    EXPECT_EQ(calls, call_lines);
    EXPECT_EQ(finished, player_crossings);

    // The table has one row per level whose counts are those totals.
    std::istringstream csv(app::format_report({level}, true));
    std::string header, row, extra;
    ASSERT_TRUE(std::getline(csv, header));
    ASSERT_TRUE(std::getline(csv, row));
    // The third read must fail, which proves the table is a header and exactly one row.
    EXPECT_FALSE(std::getline(csv, extra));
    EXPECT_EQ(row.rfind("4,4_ballstorm,2,", 0), 0u) << row;
    // The commas on both sides make the number match a whole column: 42 is not found inside 142.
    EXPECT_NE(row.find("," + std::to_string(crossings) + ","), std::string::npos) << row;
    EXPECT_NE(app::format_report({level}, false).find("level 4 (4_ballstorm), 2 seed(s)"), std::string::npos);
}

}  // namespace
