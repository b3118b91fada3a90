// The door draw of the lucky-door level: one breakable door per wall, the same index
// handed to the bots, and the pieces released only for the doors that own pieces.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "game/bots/targets.hpp"
#include "game/levels/luckylevel_manager.hpp"
#include "tests/game_start/race_fixture.hpp"

namespace {

using game::luckylevel_manager;
using game_start::json;

class ShippedDraw : public game_start::RaceTest, public ::testing::WithParamInterface<uint64_t> {};

// Level 2 as shipped: every wall has one collider off, at the index the bots are told,
// and exactly that door's three planks loose.
TEST_P(ShippedDraw, EachWallGetsOnePassableDoorAndTargetsReportsIt) {
    boot(GetParam());
    play(2, 0.4f);
    auto* manager = world().find_object_of_type<luckylevel_manager>();
    auto* bots = world().find_object_of_type<game::targets>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(bots, nullptr);
    for (int k = 1; k <= luckylevel_manager::walls; ++k) {
        const auto& doors = *manager->colliders(k);
        const auto& pieces = *manager->pieces(k);
        ASSERT_EQ(int(doors.size()), luckylevel_manager::released_doors[size_t(k - 1)]) << "wall " << k;
        ASSERT_EQ(pieces.size(), 3 * doors.size()) << "wall " << k;
        int open = -1, open_count = 0;
        for (int d = 0; d < int(doors.size()); ++d)
            if (!doors[size_t(d)]->enabled()) open = d, ++open_count;
        EXPECT_EQ(open_count, 1) << "wall " << k;
        EXPECT_EQ(open, *manager->doorint(k)) << "wall " << k;
        EXPECT_EQ(*bots->doorint(k), open) << "wall " << k;
        for (int i = 0; i < int(pieces.size()); ++i)
            EXPECT_EQ(pieces[size_t(i)]->is_kinematic(), i / 3 != open) << "wall " << k << " piece " << i;
        EXPECT_FALSE(*bots->door(k)) << "no runner has passed wall " << k << " yet";
    }
    EXPECT_EQ(events("door_draw").size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedDraw, ::testing::Values(1u, 2u, 3u, 7u, 11u));

// A manager whose fifth wall lists seven door colliders but pieces for its five doors:
// drawing the sixth or seventh collider switches it off and lets nothing loose.
class ExtraColliders : public game_start::RaceTest {
protected:
    void stage(uint64_t seed) {
        boot(seed);
        json doors = json::array(), pieces = json::array(), refs = json::array(), piece_refs = json::array();
        for (int d = 0; d < 7; ++d) {
            doors.push_back({{"name", "Door" + std::to_string(d)},
                             {"position", {d * 4.0, 2, 0}},
                             {"scale", {3, 4, 1}},
                             {"components", json::array({{{"type", "BoxCollider"}},
                                                         {{"type", "Rigidbody"}, {"isKinematic", true}}})}});
            refs.push_back("Door" + std::to_string(d));
        }
        for (int i = 0; i < 15; ++i) {
            pieces.push_back({{"name", "Piece" + std::to_string(i)},
                              {"position", {i * 1.5, 2, 5}},
                              {"components", json::array({{{"type", "BoxCollider"}},
                                                         {{"type", "Rigidbody"}, {"isKinematic", true}}})}});
            piece_refs.push_back("Piece" + std::to_string(i));
        }
        json objects = doors;
        for (auto& p : pieces) objects.push_back(p);
        objects.push_back({{"name", "Targets"}, {"components", json::array({{{"type", "targets"}}})}});
        objects.push_back({{"name", "Lucky"},
                           {"components", json::array({{{"type", "luckylevel_manager"},
                                                        {"targetscript", "Targets"},
                                                        {"colliders5", refs},
                                                        {"r5", piece_refs}}})}});
        load_scratch({{"name", "draw"}, {"objects", objects}}, 2, "draw");
        ASSERT_TRUE(run(0.3f)) << world().error();
    }
};

TEST_F(ExtraColliders, ADoorBeyondTheDoorCountOpensWithNoPiecesReleased) {
    int beyond = 0, within = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        stage(seed);
        auto* manager = world().find_object_of_type<luckylevel_manager>();
        ASSERT_NE(manager, nullptr);
        const int d = manager->doorint5;
        EXPECT_EQ(*world().find_object_of_type<game::targets>()->doorint(5), d);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(manager->colliders5[size_t(i)]->enabled(), i != d) << "door " << i;
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(manager->r5[size_t(i)]->is_kinematic(), i / 3 != d) << "piece " << i;
        (d >= 5 ? beyond : within) += 1;
        // The walls listing no doors draw nothing and keep their index.
        for (int k : {1, 2, 3, 4, 6, 7}) EXPECT_EQ(*manager->doorint(k), 0);
        rt.reset();
        lines.clear();
    }
    EXPECT_GT(beyond, 0) << "sixteen draws of seven should reach the two extra colliders";
    EXPECT_GT(within, 0);
}

}  // namespace
