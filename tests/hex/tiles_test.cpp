// The tile's life: armed, opened, falling, gone; what the bots' probes see of it.
#include <algorithm>

#include "tests/hex/hex_fixture.hpp"

namespace hex_test {
namespace {

TEST_F(HexTest, AStandTileFallsAndVanishesLikeAnyOtherButNeverShowsOnTheProbes) {
    // Two bots on a plain floor, each with one tile where its front probe looks.
    const engine::Vec3 plain_at{-10, 0.3f, 0}, stand_at{10, 0.3f, 0};
    // Each tile is laid where its bot's front probe looks. The -0.3 matches the bots' spawn height
    // of 0.3, to bring the tile down to floor level. Only "isstand" differs between the two
    // setups, so a different probe reading can only come from that flag.
    json objects = json::array({game_start::floor_slab(60, 60),
                                tile("plain", probe_point(plain_at, 0, kFrontProbe) + engine::Vec3(0, -0.3f, 0)),
                                tile("stand", probe_point(stand_at, 0, kFrontProbe) + engine::Vec3(0, -0.3f, 0),
                                     {{"isstand", true}})});
    stage(objects);
    auto* sees_plain = bot9(spawn_bot(plain_at));
    auto* sees_stand = bot9(spawn_bot(stand_at));
    // The bots get 0.3 s to take their first readings. Without the 0 asserted next, a 1 seen later
    // could have been there before the tile fell.
    ASSERT_TRUE(run(0.3f));
    ASSERT_EQ(sees_plain->frontint, 0);
    game::hexcontroller* plain = tile_named("plain");
    game::hexcontroller* stand = tile_named("stand");
    plain->play_fall();
    stand->play_fall();
    int plain_seen = 0, stand_seen = 0;
    // The highest reading is kept because the hole may show for only some of the frames; a look at
    // the end could miss it.
    while (plain->hexanim->is_playing()) {
        ASSERT_TRUE(frames(1));
        plain_seen = std::max(plain_seen, sees_plain->frontint);
        stand_seen = std::max(stand_seen, sees_stand->frontint);
    }
    EXPECT_EQ(plain_seen, 1) << "a falling tile is a hole to the probes";
    EXPECT_EQ(stand_seen, 0) << "a stand tile never is";
    for (game::hexcontroller* t : {plain, stand}) {
        EXPECT_FALSE(t->hexmesh->enabled()) << "vanished";
        EXPECT_FALSE(t->hexcollider->enabled()) << "no floor left";
        EXPECT_FALSE(t->colcollider->enabled()) << "cannot be started again";
    }
}

TEST_F(HexTest, OnlyOpenedTilesFallUnderARunningBot) {
    // Two rows of tiles along +z over a catch floor, a solid start pad before them; only the
    // left row is opened.
    json catch_floor = game_start::floor_slab(80, 60), pad = game_start::floor_slab(8, 40);
    // The catch floor lies far below the tiles, so a bot that drops ends well under the y > -1
    // checked at the end.
    catch_floor["position"][1] = -8.5;
    pad["position"] = {0, -0.5, -5.8};  // up to the first tiles' edge
    json objects = json::array({catch_floor, pad});
    // Both rows come with the same names, t0 to t5. The prefix makes them "opent0" and "shutt0",
    // so tile_named can tell them apart.
    for (json t : tile_row(6, {-8, 0, 0})) {
        t["name"] = "open" + t["name"].get<std::string>();
        objects.push_back(t);
    }
    for (json t : tile_row(6, {8, 0, 0})) {
        t["name"] = "shut" + t["name"].get<std::string>();
        objects.push_back(t);
    }
    stage(objects);
    for (int i = 0; i < 6; ++i) tile_named("opent" + std::to_string(i))->hexopen();
    auto* left = bot9(spawn_bot({-8, 0.3f, -9}));
    auto* right = bot9(spawn_bot({8, 0.3f, -9}));
    left->startmove();
    right->startmove();
    // From z = -9 to beyond 15 is 24 units in 6 s, so a bot that averages under 4 units/s fails
    // here too.
    ASSERT_TRUE(run(6.0f));
    EXPECT_GT(left->transform().position().z, 15) << "the bot ran along its row";
    EXPECT_GT(right->transform().position().z, 15);
    int open_gone = 0;
    for (int i = 0; i < 6; ++i) {
        game::hexcontroller* shut = tile_named("shutt" + std::to_string(i));
        EXPECT_TRUE(shut->hexmesh->enabled()) << "shut tile " << i << " never falls";
        EXPECT_FALSE(shut->hexanim->is_playing());
        open_gone += !tile_named("opent" + std::to_string(i))->hexmesh->enabled();
    }
    EXPECT_GE(open_gone, 2) << "the opened tiles the bot crossed are gone behind it";
    EXPECT_GT(left->transform().position().y, -1) << "running straight, the bot is off each tile before it vanishes";
}

}  // namespace
}  // namespace hex_test
