// doorcontroller sets its tween movers off one after another, 0.3 s apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "game/levels/GlideController.hpp"
#include "game/levels/doorcontroller.hpp"
#include "tests/game_start/race_fixture.hpp"

namespace {

using game_start::json;

class Ripple : public game_start::RaceTest, public ::testing::WithParamInterface<int> {};

// Puts n disabled movers under one controller and notes the time at which each is first seen
// enabled. Four movers are expected at 0, 0.3, 0.6 and 0.9 s. With none, the loops do nothing and
// the test still checks that the empty list raises no error and leaves the idle mover off.
TEST_P(Ripple, MoversStartInOrderAtThreeTenthsOfASecond) {
    const int n = GetParam();
    boot();
    json movers = json::array(), refs = json::array();
    for (int i = 0; i < n; ++i) {
        const std::string name = "Mover" + std::to_string(i);
        movers.push_back({{"name", name},
                          {"position", {i * 2.0, 0, 0}},
                          {"components", json::array({{{"type", "GlideController"},
                                                       {"enabled", false},
                                                       {"targetlocation", {i * 2.0, 4, 0}},
                                                       {"moveDuration", 1.0},
                                                       {"glideType", "MovementOneWay"}}})}});
        // The order of this list is the order in which the starts are expected.
        refs.push_back("Row/" + name);
    }
    json row = {{"name", "Row"},
                {"components", json::array({{{"type", "doorcontroller"}, {"glides", refs}}})},
                {"children", movers}};
    // A mover no controller lists never starts.
    json idle = {{"name", "Idle"},
                 {"components", json::array({{{"type", "GlideController"},
                                              {"enabled", false},
                                              {"targetlocation", {0, 4, 9}}}})}};
    load_scratch({{"name", "ripple"}, {"objects", json::array({row, idle})}}, 2, "ripple");
    ASSERT_TRUE(frames(1)) << world().error();
    // Time zero is read after the first frame, so a mover already enabled by that frame counts as
    // started at 0.
    const double t0 = world().time().time;
    // -1 means not yet seen running; a mover that never starts keeps it and fails the time check,
    // even mover 0.
    std::vector<double> started(size_t(n), -1);
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < n; ++i) objects.push_back(world().find("Row/Mover" + std::to_string(i)));
    for (int f = 0; f < 90; ++f) {
        // Looks before stepping the world and keeps only the first sighting, so later frames
        // cannot move a recorded start.
        for (int i = 0; i < n; ++i)
            if (started[size_t(i)] < 0 && objects[size_t(i)]->get_component<game::GlideController>()->enabled())
                started[size_t(i)] = world().time().time - t0;
        ASSERT_TRUE(frames(1));
    }
    for (int i = 0; i < n; ++i) {
        // Starts are seen only between frames, hence the slack of a sixtieth of a second plus a
        // little for rounding.
        EXPECT_NEAR(started[size_t(i)], 0.3 * i, 1.0 / 60 + 1e-6) << "mover " << i;
        // A started mover is on its way up.
        EXPECT_GT(objects[size_t(i)]->transform().position().y, 0.1f) << "mover " << i;
    }
    EXPECT_FALSE(world().find("Idle")->get_component<game::GlideController>()->enabled());
    EXPECT_TRUE(world().error().empty()) << world().error();
}

// None, one (started at once) and a row.
INSTANTIATE_TEST_SUITE_P(Rows, Ripple, ::testing::Values(0, 1, 4));

}  // namespace
