// The looping patrol samples on the real loop: laps counted on the score board.
#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "game/bots/patrol_samples.hpp"
#include "game/core/singleton.hpp"
#include "tests/bots/bot_stage.hpp"

namespace bots_test {
namespace {

// Lets a walker patrol a list of corners and compares the laps held by Score with what its
// position shows. patrol() has to run first, because it stages the level in which score() and the
// lookups search. The walker's name selects the counter: "Mini Dude" laps go to miniDude, "Big
// Dude" laps to bigDude.
class Samples : public BotStage {
protected:
    // A score board and a patrolling agent named `name` over `corners`.
    void patrol(const std::string& name, std::vector<engine::Vec3> corners) {
        // The corners become children of "Corners" and are referred to by path, such as
        // "Corners/c0", in list order. An empty list gives an agent with no points.
        json points = json::array(), refs = json::array();
        for (size_t i = 0; i < corners.size(); ++i) {
            points.push_back({{"name", "c" + std::to_string(i)},
                              {"position", {corners[i].x, corners[i].y, corners[i].z}}});
            refs.push_back("Corners/c" + std::to_string(i));
        }
        Course c;
        c.extra = {{{"name", "Corners"}, {"children", points}},
                   {{"name", "Board"},
                    {"components", json::array({{{"type", "UiRect"}}, {{"type", "Text"}, {"text", "-"}},
                                                {{"type", "Score"}, {"scoreText", "Board"}}})}},
                   {{"name", name},
                    {"position", {0, 0.1, 0}},
                    {"components", json::array({{{"type", "NavMeshAgent"}, {"speed", 8}, {"acceleration", 40}},
                                                {{"type", "PatrolAgentWithScore"}, {"points", refs}}})}}};
        stage(1, c);
    }
    game::Score* score() { return game::Singleton<game::Score>::Instance(world()); }
};

TEST_F(Samples, WithScoreCountsALapAtTheLastPointOfItsList) {
    patrol("Mini Dude", {{0, 0, 10}, {6, 0, 10}, {6, 0, 0}});
    auto* walker = world().find_object_of_type<game::PatrolAgentWithScore>();
    int arrivals_at_last = 0;
    bool was_near = false;
    const engine::Vec3 last{6, 0, 0};
    probe->on_step = [&] {
        bool near = flat_distance(walker->transform().position(), last) < 0.6f;
        // Counts only the step on which the walker comes within 0.6 of the last corner; the steps
        // it then spends there add nothing.
        arrivals_at_last += near && !was_near;
        was_near = near;
    };
    ASSERT_TRUE(run(20));
    probe->on_step = nullptr;
    // 20 s at 8 units a second is 160 units, room for more than five laps, so three leaves slack
    // for slowing at the corners.
    ASSERT_GE(arrivals_at_last, 3) << "about 26 units a lap at 8 units a second";
    EXPECT_NEAR(score()->miniDude, arrivals_at_last, 1);
    EXPECT_EQ(score()->bigDude, 0);
    EXPECT_EQ(world().find("Board")->get_component<engine::Text>()->text(),
              "Mini Dudes: \t" + std::to_string(score()->miniDude) + "\nBig Dudes: \t0");
}

// With one point the list is always at its end: every frame standing there is a lap.
TEST_F(Samples, WithScoreOnASinglePointCountsEveryFrameItStandsThere) {
    patrol("Big Dude", {{0, 0, 4}});
    ASSERT_TRUE(run(2));
    // The count is read once the walker already stands at its point, so the next 30 frames must
    // add exactly 30.
    const int before = score()->bigDude;
    ASSERT_GT(before, 0);
    ASSERT_TRUE(frames(30));
    EXPECT_EQ(score()->bigDude, before + 30);
    EXPECT_EQ(score()->miniDude, 0);
}

TEST_F(Samples, WithScoreAndNoPointsSaysSoAndStops) {
    patrol("Mini Dude", {});
    ASSERT_TRUE(frames(3));
    // Three frames run but the message may appear once only, which fits the component switching
    // itself off.
    EXPECT_EQ(logs("You must setup at least one destination point"), 1u);
    EXPECT_FALSE(world().find_object_of_type<game::PatrolAgentWithScore>()->enabled());
}

}  // namespace
}  // namespace bots_test
