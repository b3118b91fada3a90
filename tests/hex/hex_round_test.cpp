// Whole survival rounds of the shipped level 9 through the real loop.
#include <string>

#include "game/flow/finishcontrol.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/flow/material_keeper.hpp"
#include "tests/hex/hex_fixture.hpp"

namespace hex_test {
namespace {

class SurvivalRound : public HexTest {
protected:
    // Runs until the results scene loads; false when it did not within `seconds` of game time.
    bool until_results(double seconds) {
        while (world().time().time < seconds) {
            if (!frames(1)) return false;
            if (world().active_scene_index() == 10) return true;
        }
        return false;
    }
    // The counter's texts, in order.
    std::vector<std::string> counter_texts() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l["ev"] == "text" && l["object"] == "Count") out.push_back(l["value"]);
        return out;
    }
};

TEST_F(SurvivalRound, EndsByItselfWhenTheRunnersLeftComeDownToTheQuota) {
    boot(4, {{"howmanywin", 0}});
    play(9, 0.7f);
    engine::GameObject* player = world().find_with_tag(engine::Name("Player"));
    ASSERT_NE(player, nullptr);
    // A player who never falls: his tiles drop away under him, he stays where he is.
    player->get_component<engine::Rigidbody>()->set_kinematic(true);
    auto* round = world().find_object_of_type<game::mainmanager>();
    const int quota = round->topqualified_int;
    ASSERT_GE(quota, 18);
    ASSERT_TRUE(until_results(300)) << "the round should end by itself";
    auto* keeper = world().find_object_of_type<game::material_keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->isplayerpass);
    EXPECT_EQ(int(keeper->loosermaterial.size()), 30 - quota) << "every bot that fell out, once";
    EXPECT_EQ(int(keeper->winnermaterial.size()), quota) << "the bots still on the floor qualify";
    std::vector<std::string> texts = counter_texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "30/" + std::to_string(quota));
    EXPECT_EQ(texts.back(), std::to_string(quota) + "/" + std::to_string(quota));
    EXPECT_EQ(logs("findwinners"), 1u);
}

TEST_F(SurvivalRound, APlayerWhoStandsStillDropsThroughEveryFloorAndIsOut) {
    boot(2, {{"howmanywin", 0}});
    play(9, 0.7f);
    ASSERT_TRUE(until_results(120));
    auto* keeper = world().find_object_of_type<game::material_keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->isplayerpass);
    EXPECT_EQ(logs("findwinners"), 0u);
    EXPECT_EQ(int(keeper->winnermaterial.size()), keeper->qualifiedint - 1) << "the quota less the player's place";
}

}  // namespace
}  // namespace hex_test
