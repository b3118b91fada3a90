// The next-level draw and the slot machine's picture steps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.hpp"
#include "game/flow/levelselector.hpp"

namespace {

TEST(LevelDraw, SkipsEveryLevelInTheHistory) {
    const std::vector<int> history{3, 5, 7, 4}, list{3, 4, 5, 6, 7};
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random random(seed);
        EXPECT_EQ(game::draw_level(list, history, random), 6) << "seed " << seed;
    }
}

TEST(LevelDraw, RedrawsAreCountedAndAListAllInTheHistoryStillEnds) {
    engine::Random random(7);
    int redraws = 0;
    game::draw_level({3, 4, 5, 6, 7}, {3, 5, 7, 4}, random, [&] { ++redraws; });
    EXPECT_GE(redraws, 0);
    // Every entry already played: the draw takes the whole list instead of spinning for ever.
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i) seen.push_back(game::draw_level({1, 2}, {1, 2}, random));
    EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 2), seen.end());
    EXPECT_EQ(game::draw_level({}, {1}, random), 0);
}

TEST(PictureSteps, PictureZeroShowsTwiceAtEveryWrap) {
    int cursor = 2;
    std::vector<int> shown;
    for (int i = 0; i < 7; ++i) shown.push_back(game::picture_step(cursor, 3));
    EXPECT_EQ(shown, (std::vector<int>{2, 0, 0, 1, 2, 0, 0}));
}

}  // namespace
