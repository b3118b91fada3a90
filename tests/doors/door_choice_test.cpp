// The bots' door choice on scratch door walls through the real loop: passing a wall
// marks its open door for everyone, later bots go straight to it, locked doors throw
// a bot back to a fall-back point, and only the next wall's pass trigger counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bots/targets.hpp"
#include "game/flow/backscript.hpp"
#include "game/flow/autopilot.hpp"
#include "game/player/CharacterControls.hpp"
#include "tests/bots/bot_stage.hpp"
#include "tests/doors/door_course.hpp"

namespace {

using doors_test::DoorWall;
using game_start::json;

class DoorChoice : public bots_test::BotStage {
protected:
    // Level 2 with `walls` (all doors locked), door points gr1.. behind them (`behind` < 0: in
    // front), the remaining groups up to gr7 and gr8 far down the course, and `more` objects.
    void doors(const std::vector<DoorWall>& walls, float behind = 3, json more = json::array()) {
        bots_test::Course c;
        c.length = 140;
        for (auto& w : walls) c.groups.push_back(doors_test::door_points(w, behind));
        while (c.groups.size() < 8) c.groups.push_back({{-6, 0, 100}, {0, 0, 100}, {6, 0, 100}});
        json walls_json = json::array();
        for (size_t k = 0; k < walls.size(); ++k) {
            walls_json.push_back(doors_test::door_wall(int(k + 1), walls[k]));
            c.extra.push_back(doors_test::pass_trigger(int(k + 1), walls[k]));
        }
        c.extra.push_back({{"name", "Walls"}, {"children", walls_json}});
        c.extra.push_back(doors_test::fallback_groups(walls));
        for (auto& o : more) c.extra.push_back(o);
        stage(2, c);
        t = world().find_object_of_type<game::targets>();
        ASSERT_NE(t, nullptr);
    }
    // Door `d` of wall `k` becomes the breakable one, as the level's draw makes it.
    void open(int k, int d) {
        *t->doorint(k) = d;
        collider("Walls/Wall" + std::to_string(k) + "/Door" + std::to_string(d)).set_enabled(false);
    }
    engine::GameObject* group_point(int k, int i) { return (*t->group(k))[size_t(i)].get(); }
    bool in_group(const engine::Ref<engine::GameObject>& p, int k) {
        for (auto& q : *t->group(k))
            if (q.get() == p.get()) return true;
        return false;
    }
    size_t bounces_of(const game::PatrolAgent* b) const {
        size_t n = 0;
        for (auto& l : lines) n += l["ev"] == "door_bounce" && l["object"] == b->game_object().name();
        return n;
    }
    // A released bot outside any checkpoint zone: its first choice is its own arrival's.
    game::PatrolAgent* bot_at(engine::Vec3 at) { return bot(at, 0); }
    game::targets* t = nullptr;
};

TEST_F(DoorChoice, TheFirstBotThroughMarksTheWallAndLaterBotsGoStraightToTheOpenDoor) {
    doors({DoorWall{20}, DoorWall{50}});
    open(1, 1);
    open(2, 2);
    auto* first = bot_at({0, 0.1f, 0});
    first->checkopendoor();
    ASSERT_GE(until([&] { return first->luckypass == 1; }, 10), 0);
    EXPECT_TRUE(t->door1);
    EXPECT_FALSE(t->door2) << "wall 2 is not known until someone passes it";
    auto known = events("door_known");
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0]["wall"], 1);
    EXPECT_EQ(known[0]["object"], first->game_object().name());
    EXPECT_TRUE(in_group(first->targettrans, 2)) << "past wall 1 it picks a door of wall 2";

    // Every bot that reaches wall 1 now heads for its open door and gets through untouched.
    std::vector<game::PatrolAgent*> later;
    for (float x : {-9.0f, -3.0f, 4.0f, 9.0f}) later.push_back(bot_at({x, 0.1f, -6}));
    ASSERT_TRUE(frames(2));
    for (auto* b : later) EXPECT_EQ(b->targettrans.get(), group_point(1, 1)) << b->game_object().name();
    ASSERT_GE(until([&] {
                  for (auto* b : later)
                      if (b->luckypass < 1) return false;
                  return true;
              }, 20), 0);
    for (auto* b : later) EXPECT_EQ(bounces_of(b), 0u);
    EXPECT_EQ(events("door_known").size(), 1u) << "a known wall is not marked again";

    // Once wall 2 is known, a bot passing wall 1 heads straight for wall 2's open door.
    ASSERT_GE(until([&] { return t->door2; }, 90), 0) << "somebody finds wall 2's door by trying";
    auto passes = events("door_pass");
    known = events("door_known");
    ASSERT_EQ(known.size(), 2u);
    for (auto& p : passes)
        if (p["wall"] == 2) {
            EXPECT_EQ(p["t"], known[1]["t"]) << "the first bot through wall 2 marks it";
            break;
        }
    auto* last = bot_at({0, 0.1f, -6});
    ASSERT_GE(until([&] { return last->luckypass == 1; }, 10), 0);
    EXPECT_EQ(last->targettrans.get(), group_point(2, 2));
    EXPECT_EQ(last->israndom, 0);
    ASSERT_GE(until([&] { return last->luckypass == 2; }, 10), 0);
    EXPECT_EQ(bounces_of(last), 0u);
}

TEST_F(DoorChoice, PastTheLastWallTheGroupIsIndexedWithTheLastWallsDoor) {
    doors({DoorWall{20}});
    *t->doorint(7) = 2;
    auto* b = bot_at({0, 0.1f, 0});
    b->luckypass = 6;
    b->checkopendoor();
    EXPECT_EQ(b->targettrans.get(), group_point(7, 2));
    b->luckypass = 7;
    b->checkopendoor();
    EXPECT_EQ(b->targettrans.get(), group_point(8, 2)) << "gr8 has no wall of its own: doorint7 picks";
    ASSERT_EQ(b->points.size(), 1u);
    EXPECT_EQ(b->points[0].get(), group_point(8, 2));
    ASSERT_TRUE(run(0.5f));
    EXPECT_NEAR(b->agent->destination().z, 100, 0.5f) << "steered there at once: in agent mode and grounded";
}

TEST_F(DoorChoice, ABotThatStopsShortOfALockedDoorChoosesAgainWithoutAThrow) {
    // Every door point lies 2.5 in front of its locked door: the bot arrives without touching it.
    DoorWall wall{20};
    doors({wall}, -2.5f);
    auto* b = bot_at({0, 0.1f, 0});
    ASSERT_TRUE(run(8));
    EXPECT_GE(logs("kontrol4"), 3u) << "each arrival draws a door again";
    EXPECT_GE(logs("kontrol5"), 3u);
    EXPECT_EQ(logs("kontrol1"), 0u);
    EXPECT_EQ(bounces_of(b), 0u);
    EXPECT_FALSE(b->inbounce);
    EXPECT_TRUE(b->inagent);
    EXPECT_LT(b->transform().position().z, wall.front());
    EXPECT_EQ(b->luckypass, 0);
}

TEST_F(DoorChoice, ALockedDoorThrowsTheBotBackAndItChoosesAgainFromTheNearestFallBackPoint) {
    DoorWall wall{20};
    doors({wall});
    auto* b = bot_at({-7, 0.1f, 0});
    *t->doorint(1) = 0;  // every door is locked; this is the one it is sent to
    b->checkopendoor();
    ASSERT_GE(until([&] { return bounces_of(b) > 0; }, 8), 0);
    const double hit = now();
    const float z_hit = b->transform().position().z;
    EXPECT_TRUE(b->inbounce);
    EXPECT_FALSE(b->inagent);
    EXPECT_FALSE(b->agent->enabled());
    EXPECT_TRUE(b->points.empty());
    EXPECT_EQ(logs("kontrol0"), 1u);
    EXPECT_EQ(logs("kontrol2"), 1u);
    ASSERT_TRUE(run(0.5f));
    EXPECT_LT(b->transform().position().z, z_hit - 0.3f) << "thrown back down the course";

    ASSERT_GE(until([&] { return logs("kontrol3") > 0; }, 2), 0);
    EXPECT_NEAR(now() - hit, 2.0, 0.05);
    EXPECT_LT(bots_test::flat_distance(b->transform().position(), {-7, 0, z_hit}), 6.0f)
        << "the throw rolls it a little way, it does not fling it off the course";
    EXPECT_TRUE(b->inagent);
    EXPECT_EQ(logs("enyakınnnn"), 1u);
    ASSERT_EQ(b->points.size(), 1u);
    EXPECT_EQ(b->points[0]->name(), "p0") << "the fall-back point nearest to where it lay";
    EXPECT_NEAR(b->points[0]->transform().position().z, wall.front() - 8, 1e-3);

    const size_t choices = logs("kontrol4");
    ASSERT_GE(until([&] { return logs("kontrol4") > choices; }, 6), 0) << "at the fall-back point it chooses again";
    EXPECT_TRUE(in_group(b->targettrans, 1));
}

// Thrown back together, five bots make for the same fall-back point and crowd round it; a bot
// held short of it by the others still counts as there and chooses its next door.
TEST_F(DoorChoice, BotsCrowdedRoundOneFallBackPointAllChooseAgain) {
    DoorWall wall{20};
    doors({wall});
    const engine::Vec3 point = (*(world().find_object_of_type<game::backscript>()->group(1)))[0]->transform().position();
    std::vector<game::PatrolAgent*> crowd;
    for (engine::Vec3 offset : {engine::Vec3{-2.5f, 0, -2.5f}, engine::Vec3{2.5f, 0, -2.5f}, engine::Vec3{0, 0, -3.5f},
                                engine::Vec3{-2.5f, 0, 2}, engine::Vec3{2.5f, 0, 2}})
        crowd.push_back(bot_at(point + offset + engine::Vec3{0, 0.1f, 0}));
    ASSERT_TRUE(frames(2));
    for (auto* b : crowd) {
        b->enyakinbul();
        ASSERT_EQ(b->points.size(), 1u);
        EXPECT_EQ(b->points[0]->name(), "p0");
        b->targettrans = {};  // only a choice made at the point counts
    }
    ASSERT_GE(until([&] {
                  for (auto* b : crowd)
                      if (!in_group(b->targettrans, 1)) return false;
                  return true;
              }, 8), 0)
        << "every bot of the crowd picks a door of wall 1";
}

// The lucky jump's marker asks once, on the way in. A bot that stands in agent mode inside it
// after that (here: its enter came before its release; in a round: it came down on the take-off
// again after meeting a runner in the air, and a ground contact put it back on its feet) jumps
// from where it stands instead of walking against the gap's edge for good.
TEST_F(DoorChoice, ABotOnItsFeetInsideTheLuckyJumpMarkerJumps) {
    json marker = bots_test::trigger("LuckyJump", "", {0, 1.5f, 60}, {30, 3, 3},
                                     json::array({{{"type", "DestinationPoint"}, {"levelint", 2}, {"mustjump", true}}}));
    doors({DoorWall{20}}, 3, json::array({marker}));
    auto* b = bot_at({0, 0.1f, 60});
    ASSERT_TRUE(b->inagent);
    ASSERT_GE(until([&] { return b->transform().position().y > 2; }, 1), 0) << "it jumps";
    EXPECT_FALSE(b->inagent);
    ASSERT_GE(until([&] { return b->transform().position().z > 62; }, 3), 0) << "forward, out of the marker";
}

TEST_F(DoorChoice, PassTriggersOutOfOrderDoNothing) {
    json triggers = json::array({bots_test::trigger("Early3", "l3", {0, 3, 10}, {30, 6, 2}),
                                 bots_test::trigger("First1", "l1", {0, 3, 20}, {30, 6, 2}),
                                 bots_test::trigger("Again1", "l1", {0, 3, 28}, {30, 6, 2}),
                                 bots_test::trigger("Then2", "l2", {0, 3, 36}, {30, 6, 2})});
    doors({}, 3, triggers);
    auto* b = bot_at({0, 0.1f, 0});
    // With nothing known it picks a point of gr1 (all far down the course) by itself.
    ASSERT_GE(until([&] { return b->transform().position().z > 45; }, 15), 0);
    EXPECT_EQ(b->luckypass, 2);
    EXPECT_TRUE(t->door1);
    EXPECT_TRUE(t->door2);
    EXPECT_FALSE(t->door3) << "l3 was entered before l1 and l2";
    auto passes = events("door_pass");
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0]["wall"], 1);
    EXPECT_EQ(passes[1]["wall"], 2);
}

// The player's character marks a wall by the same rule, but never one whose next wall is known.
TEST_F(DoorChoice, ThePlayerMarksAWallUnlessTheNextIsKnown) {
    DoorWall w1{20}, w2{50};
    doors({w1, w2});
    engine::GameObject* o = world().instantiate(world().prefab("prefabs/player"), {0, 0.3f, 0}, engine::Quat::identity());
    ASSERT_NE(o, nullptr);
    auto* player = o->get_component<game::CharacterControls>();
    player->levelint = 2;
    ASSERT_TRUE(frames(1));
    ASSERT_EQ(player->targetscript.get(), t);
    player->on_trigger_enter(collider("Pass1"));
    EXPECT_TRUE(t->door1);
    auto known = events("door_known");
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0]["tag"], "Player");
    t->door3 = true;
    player->on_trigger_enter(collider("Pass2"));
    EXPECT_FALSE(t->door2);
}

// The autopilot plays the wall like a player: it runs at the door in front of it, is thrown
// back by the locked ones and tries the next until one breaks.
TEST_F(DoorChoice, TheAutopilotTriesDoorsUntilOneBreaks) {
    DoorWall wall{20};
    json line = {{"name", "Finish"},
                 {"position", {0, 2, 60}},
                 {"components", json::array({{{"type", "finishcontrol"}, {"levelint", 2}}})}};
    doors({wall}, 3, json::array({line}));
    open(1, 2);  // the door farthest from where the runner starts
    engine::GameObject* o = world().instantiate(world().prefab("prefabs/player"), {-7, 0.3f, 0}, engine::Quat::identity());
    ASSERT_NE(o, nullptr);
    auto* player = o->get_component<game::CharacterControls>();
    player->levelint = 2;
    ASSERT_TRUE(frames(1));
    player->startmove();
    game::AutoPilot pilot(world());
    int throws = 0;
    bool was_down = false;
    for (int i = 0; i < 40 * 50 && o->transform().position().z < wall.back() + 2; ++i) {
        pilot.tick();
        ASSERT_TRUE(frames(1));
        throws += player->inbounce && !was_down;
        was_down = player->inbounce;
    }
    EXPECT_GT(o->transform().position().z, wall.back() + 2) << "through the wall within 40 s";
    EXPECT_GE(throws, 1) << "it tried a locked door first";
    EXPECT_LE(throws, 2) << "and never the same one twice";
    EXPECT_NEAR(o->transform().position().x, 7, 2.0f) << "through the open door";
}

}  // namespace
