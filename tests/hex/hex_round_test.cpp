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

// A runner who ends up on top of a floor's wall would stand there for good, and a round
// that needs it to fall never ends: the wall goes on, undrawn, to just under the floor above.
TEST_F(SurvivalRound, NobodyCanStandOnTopOfAFloorsWall) {
    boot(3, {{"howmanywin", 0}});
    play(9, 0.7f);
    engine::GameObject* player = world().find_with_tag(engine::Name("Player"));
    ASSERT_NE(player, nullptr);
    // The top floor's wall on the +x side (scripts/levels/level9.py: RINGS 4, R 5.5, wall 0.8 thick, 2.6 high).
    const float wall_x = 1.5f * 4 * kTileRadius + 0.5f * kTileRadius - 0.05f + 0.4f;
    player->transform().set_position({wall_x, 2.7f, 0});
    ASSERT_TRUE(run(2.0f));
    const engine::Vec3 at = player->transform().position();
    EXPECT_LT(at.y, 1.0f) << "still up on the wall at " << at.x << ", " << at.y << ", " << at.z;
}

}  // namespace
}  // namespace hex_test
