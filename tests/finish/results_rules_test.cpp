// The small rules the results scene and the finish line are built on.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/finishcontrol.hpp"
#include "game/flow/finishmanager.hpp"

namespace {

TEST(BoxNumber, ReadFromTheDropPointName) {
    // The odd names fix the fallback rules. "boxs5" and "boxs5x" both give 5, "box7" with one
    // digit after the prefix gives 0, and "abc12" gives 12, so the prefix itself is not checked.
    struct Case {
        const char* name;
        int box;
    } cases[] = {{"box07", 7}, {"box31", 31}, {"box00", 0}, {"boxs5", 5}, {"boxs5x", 5},
                 {"box", 0},   {"boxab", 0},  {"box7", 0},  {"abc12", 12}, {"boxsz", 0}};
    for (const Case& c : cases) EXPECT_EQ(game::box_number(c.name), c.box) << c.name;
}

TEST(DropCounts, EliminatedInRoundTwoOfTwentyWithQuotaTen) {
    game::DropCounts d = game::drop_counts(20, 10, false);
    EXPECT_EQ(d.qualified_bots, 10);
    EXPECT_EQ(d.eliminated_bots, 9);  // 19 bot figures plus the player
}

// The player takes the single qualifying place, so all 10 - 1 = 9 others are eliminated bots.
TEST(DropCounts, WonFinalLeavesNoQualifiedBot) {
    game::DropCounts d = game::drop_counts(10, 1, true);
    EXPECT_EQ(d.qualified_bots, 0);
    EXPECT_EQ(d.eliminated_bots, 9);
}

TEST(RoundCounter, AdvancesZeroOneTwoAndWrapsAfterTheFinal) {
    EXPECT_EQ(game::next_round_counter(0), 1);
    EXPECT_EQ(game::next_round_counter(1), 2);
    EXPECT_EQ(game::next_round_counter(2), 0);
    // A counter beyond the final wraps to 0 too.
    EXPECT_EQ(game::next_round_counter(5), 0);
}

}  // namespace
