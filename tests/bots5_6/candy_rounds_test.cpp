// Whole rounds of levels 5 and 6 through the real loop with the player standing still:
// the bots fill the quota and the results scene takes over.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/material_keeper.hpp"
#include "tests/game_start/race_fixture.hpp"

namespace {

class CandyRound : public game_start::RaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(CandyRound, TheQuotaOfBotsEndsTheRound) {
    boot(2, {{"howmanywin", 0}});
    std::string error;
    ASSERT_TRUE(rt->start_scene(GetParam(), error)) << error;
    bool results = false;
    for (int i = 0; i < 180 * 60 && !results; ++i) {
        ASSERT_TRUE(frames(1)) << world().error();
        results = world().active_scene_index() == 10;
    }
    ASSERT_TRUE(results) << "the round should end by itself within 3 minutes";
    auto* keeper = world().find_object_of_type<game::material_keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->isplayerpass);
    EXPECT_GE(keeper->qualifiedint, 18);
    EXPECT_EQ(int(keeper->winnermaterial.size()), keeper->qualifiedint) << "every qualified bot recorded once";
    EXPECT_EQ(keeper->oynanansahneler.back(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, CandyRound, ::testing::Values(5, 6),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
