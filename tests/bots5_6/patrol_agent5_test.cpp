// Copy 5: the two-shove jump, served only on the ground, and the stall watch a candy bar arms.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "game/bots/patrol_agent5.hpp"
#include "tests/bots5_6/candy_stage.hpp"

namespace {

class Copy5 : public bots5_6_test::CandyStage {
protected:
    // A released bot heading for gr1; gr2 lies far ahead.
    game::PatrolAgent5* running_bot(float target_z = 60) {
        bots_test::Course course;
        course.groups = {{{0, 0, target_z}}, {{0, 0, 90}}};
        stage(5, course);
        return copy_bot<game::PatrolAgent5>();
    }
};

TEST_F(Copy5, AJumpIsAnUpwardShoveThenAForwardOneAndRequestsInTheAirAreDropped) {
    game::PatrolAgent5* b = running_bot();
    ASSERT_NE(b, nullptr);
    b->injump = true;
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(logs("injump"), 1u);
    EXPECT_EQ(logs("ilkzip"), 1u);
    EXPECT_FALSE(b->inagent);
    EXPECT_TRUE(b->jumpkilit);
    EXPECT_GT(b->rb->velocity().y, 5.0f) << "500 x jumpfloat upwards";
    EXPECT_EQ(logs("ikincizip"), 0u) << "the forward shove comes 0.3 s later";
    ASSERT_TRUE(run(0.2f));
    EXPECT_FALSE(b->isgrounded);
    // Airborne: a marker's request is dropped, not kept for the landing.
    b->injump = true;
    ASSERT_TRUE(frames(1));
    EXPECT_FALSE(b->injump);
    EXPECT_EQ(logs("injump"), 1u);
    ASSERT_TRUE(run(0.2f));
    EXPECT_EQ(logs("ikincizip"), 1u);
    EXPECT_GT(b->rb->velocity().z, 2.0f) << "250 x jumpfloat along the bot's forward";
    ASSERT_GE(until([b] { return b->isgrounded && b->inagent; }, 3.0f), 0) << "lands into agent mode";
    ASSERT_TRUE(run(1.0f));
    EXPECT_EQ(logs("ilkzip"), 1u) << "the dropped request never turns into a jump";
}

TEST_F(Copy5, ABotLeftStandingAfterACandyHitPicksAgainOnceItsWatchRunsOut) {
    // Its target lies just ahead: the bot gets there and stands.
    game::PatrolAgent5* b = running_bot(3);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(run(1.0f));
    b->stopdenetle = false;  // the template arms it from the start; here only the hit does
    b->bekletimereset = b->bekletime = 1.5f;
    ASSERT_TRUE(run(2.0f));
    EXPECT_FLOAT_EQ(b->bekletime, 1.5f) << "a disarmed watch does not count";
    engine::GameObject* bar = zone("candybar");
    b->on_collision_enter(touch(*bar, {0, 0, -1}));
    EXPECT_TRUE(b->stopdenetle);
    b->checkpoint = 2;
    ASSERT_GE(until([b] { return b->inagent; }, 1.5f), 0);
    // Back at its old target, standing: 1.5 s later it picks in its zone again.
    const float picked = until([b] { return !b->stopdenetle; }, 5.0f);
    EXPECT_GT(picked, 1.5f) << "counts only while standing still";
    ASSERT_EQ(b->points.size(), 1u);
    EXPECT_LT(bots_test::flat_distance(b->points[0]->transform().position(), {0, 0, 90}), 1e-3f)
        << "the pick of its zone";
    EXPECT_FLOAT_EQ(b->bekletime, b->bekletimereset);
}

}  // namespace
