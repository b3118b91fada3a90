// The bot's switch in scenes without a round control: which behaviour copy it
// enables, which it removes, and the results scene's push onto the boxes.
#include <gmock/gmock.h>

#include <set>
#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/bots/script_controller.hpp"
#include "race_fixture.hpp"
#include "scratch_scenes.hpp"

using namespace game_start;

namespace {

struct SwitchCase {
    int scene;
    std::set<std::string> kept;     // copies still on the bot
    std::set<std::string> enabled;  // of those, the ones running
};

class BotSwitch : public RaceTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BotSwitch, EnablesTheScenesCopyAndTheBaseOneWhereItIsStillThere) {
    const SwitchCase& sc = GetParam();
    boot();
    load_scratch({{"name", "bots"},
                  {"objects", json::array({floor_slab(), {{"prefab", "prefabs/bot"}, {"position", {0, 0.3, 0}}}})}},
                 sc.scene);
    ASSERT_TRUE(frames(3)) << world().error();
    auto* bot = world().find_object_of_type<game::script_controller>();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->levelint, sc.scene);
    std::set<std::string> kept, enabled;
    for (auto* b : bot->game_object().get_components<game::BotAgentBase>()) {
        kept.insert(b->type().name);
        if (b->enabled()) enabled.insert(b->type().name);
    }
    EXPECT_EQ(kept, sc.kept);
    EXPECT_EQ(enabled, sc.enabled);
}

const std::set<std::string> all_copies{"PatrolAgent",  "PatrolAgent5", "PatrolAgent6", "PatrolAgent7",
                                       "PatrolAgent8", "PatrolAgent9", "PatrolAgent10"};

INSTANTIATE_TEST_SUITE_P(
    Scenes, BotSwitch,
    ::testing::Values(SwitchCase{11, all_copies, {"PatrolAgent"}},                   // cup scene: the base copy
                      SwitchCase{5, all_copies, {"PatrolAgent5", "PatrolAgent"}},    // nothing removed them here
                      SwitchCase{3, all_copies, {"PatrolAgent"}},
                      SwitchCase{10, {"PatrolAgent10"}, {}}),                        // results: only its own copy,
                                                                                     // as the template left it
    [](const auto& info) { return "scene" + std::to_string(info.param.scene); });

// In the results scene the figures are pressed down with 1000 units of force every frame.
TEST_F(RaceTest, ResultsSceneFiguresFallFasterThanFreeFall) {
    float fall[2] = {0, 0};
    int scenes[2] = {10, 11};
    for (int i = 0; i < 2; ++i) {
        boot();
        load_scratch({{"name", "drop"},
                      {"objects", json::array({{{"prefab", "prefabs/bot"}, {"position", {0, 80, 0}}}})}},
                     scenes[i]);
        ASSERT_TRUE(run(0.5f)) << world().error();
        auto* bot = world().find_object_of_type<game::script_controller>();
        fall[i] = bot->get_component<engine::Rigidbody>()->velocity().y;
        rt.reset();
        lines.clear();
    }
    float free_fall = -9.81f * 0.5f;
    EXPECT_NEAR(fall[1], free_fall, 0.3f) << "the cup scene adds nothing";
    // 1000 per frame on a 60 kg body: about 0.33 units per second more each frame.
    EXPECT_LT(fall[0], free_fall - 5.0f);
}

}  // namespace
