// A whole round of the lucky-door level through the real loop with the player standing
// still: the bots find their way through the seven walls, the first bot through each wall
// makes its open door known, and the quota of bots ends the round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "game/flow/autopilot.hpp"
#include "game/flow/material_keeper.hpp"
#include "tests/game_start/race_fixture.hpp"

namespace {

using game_start::json;

class DoorRound : public game_start::RaceTest {
protected:
    // Runs until the results scene loads; true when it did within `seconds`.
    bool until_results(float seconds) {
        for (int i = 0; i < int(seconds * 50); ++i) {
            if (!frames(1)) return false;
            if (world().active_scene_index() == 10) return true;
        }
        return false;
    }
};

TEST_F(DoorRound, BotsFindTheDoorsAndFillTheQuota) {
    boot(3, {{"howmanywin", 0}}, 50);
    std::string error;
    ASSERT_TRUE(rt->start_scene(2, error)) << error;
    ASSERT_TRUE(until_results(200)) << "the round should end by itself";
    auto* keeper = world().find_object_of_type<game::material_keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->isplayerpass);
    EXPECT_EQ(int(keeper->winnermaterial.size()), keeper->qualifiedint);

    // Per wall: marked once, by the first bot through, at the moment it passed.
    std::map<int, double> first_pass;
    for (auto& p : events("door_pass"))
        if (!first_pass.count(p["wall"])) first_pass[p["wall"]] = p["t"];
    auto known = events("door_known");
    ASSERT_EQ(known.size(), 7u);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(known[size_t(k - 1)]["wall"], k) << "walls become known in order";
        EXPECT_EQ(known[size_t(k - 1)]["tag"], "Bot");
        ASSERT_TRUE(first_pass.count(k)) << "wall " << k;
        EXPECT_DOUBLE_EQ(known[size_t(k - 1)]["t"].get<double>(), first_pass[k]) << "wall " << k;
    }
    EXPECT_GT(events("door_bounce").size(), 0u) << "bots try locked doors before the walls are known";
}

// The autopilot does not know the doors: it tries them, is thrown back by locked ones, takes
// the one it sees bots come through, and so gets through the walls it reaches. A crowd can
// still bury it at a wall now and then (one round in five or so across seeds), so three
// seeds run and two must get through four walls without being held 40 s at any.
TEST_F(DoorRound, TheAutopilotGetsThroughTheWallsByTrying) {
    const float walls[] = {40, 75, 110, 145, 180, 215, 250};  // scripts/levels/level2.py
    std::string report;
    int good_rounds = 0;
    for (uint32_t seed : {5u, 6u, 7u}) {
        boot(seed, {{"howmanywin", 0}}, 50);
        std::string error;
        ASSERT_TRUE(rt->start_scene(2, error)) << error;
        ASSERT_TRUE(frames(1));
        game::AutoPilot pilot(world());
        int passed = 0;
        bool held = false;
        double reached = -1;  // when the runner came up to the wall ahead
        for (int i = 0; i < 150 * 50 && passed < 7 && !held && world().active_scene_index() == 2; ++i) {
            pilot.tick();
            ASSERT_TRUE(frames(1));
            engine::GameObject* player = world().find_with_tag(engine::Name("Player"));
            if (!player) continue;
            const float z = player->transform().position().z;
            if (reached < 0 && z > walls[passed] - 8) reached = world().time().time;
            if (z > walls[passed] + 2) {
                ++passed;
                reached = -1;
            }
            held = reached >= 0 && world().time().time - reached > 40;
        }
        report += "seed " + std::to_string(seed) + ": " + std::to_string(passed) + " walls" +
                  (held ? ", held at wall " + std::to_string(passed + 1) : "") + "; ";
        good_rounds += passed >= 4 && !held;
    }
    EXPECT_GE(good_rounds, 2) << report;
}

// The door events name bots by an id of their own world: a second run of the same seed in the
// same process (the engine's object handles numbered on from the first) traces them the same.
TEST_F(DoorRound, TheSameSeedTracesTheSameDoorEventsTwiceInOneProcess) {
    auto door_events = [this] {
        boot(7, {{"howmanywin", 0}}, 50);
        std::string error;
        EXPECT_TRUE(rt->start_scene(2, error)) << error;
        EXPECT_TRUE(run(45));
        std::vector<json> out;
        for (auto& l : lines)
            if (l["ev"].get<std::string>().starts_with("door_")) out.push_back(l);
        lines.clear();
        return out;
    };
    const std::vector<json> first = door_events();
    auto keep_first_world = std::move(rt);
    const std::vector<json> second = door_events();
    ASSERT_FALSE(first.empty());
    EXPECT_GT(std::count_if(first.begin(), first.end(), [](const json& l) { return l["ev"] == "door_pass"; }), 0);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "door event " << i;
}

}  // namespace
