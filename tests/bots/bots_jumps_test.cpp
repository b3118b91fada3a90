// The jumps the bots make by themselves on level 3 (the timed random jump and
// the stall jump) and the cylinder dodge.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/bots/bot_stage.hpp"

namespace bots_test {
namespace {

// Times (game seconds) at which the bot's body was thrown upward, read step by step.
class JumpClock {
public:
    explicit JumpClock(game::PatrolAgent* b) : bot_(b) {}
    void step(double t) {
        float vy = bot_->rb->velocity().y;
        if (vy > 4 && last_vy_ <= 4) times.push_back(t);
        last_vy_ = vy;
    }
    std::vector<double> gaps() const {
        std::vector<double> g;
        for (size_t i = 1; i < times.size(); ++i) g.push_back(times[i] - times[i - 1]);
        return g;
    }
    std::vector<double> times;

private:
    game::PatrolAgent* bot_;
    float last_vy_ = 0;
};

// Eight bots standing at their own points of zone 1, released on level 3.
class TimedJumps : public BotStage {
protected:
    std::vector<game::PatrolAgent*> line_up(int jumperint, bool locked, uint64_t seed = 1) {
        Course c;
        std::vector<engine::Vec3> spots;
        for (int i = 0; i < 8; ++i) spots.push_back({-10.5f + 3 * i, 0, 6});
        c.groups = {spots};
        stage(3, c, seed);
        std::vector<game::PatrolAgent*> bots;
        for (int i = 0; i < 8; ++i) {
            game::PatrolAgent* b = bot({-10.5f + 3 * i, 0.1f, 0}, 1, false);
            b->jumperint = jumperint;
            b->jumpkilit = locked;
            bots.push_back(b);
        }
        for (auto* b : bots) b->startmove();
        for (auto* b : bots) clocks.emplace_back(b);
        probe->on_step = [this] {
            for (auto& c : clocks) c.step(now());
        };
        return bots;
    }
    std::vector<JumpClock> clocks;
};

TEST_F(TimedJumps, ClassFourNeverJumpsAndALockedBotNeither) {
    line_up(4, false);
    ASSERT_TRUE(run(25));
    for (auto& c : clocks) EXPECT_TRUE(c.times.empty()) << "class 4 has no timer";
    rt.reset();
    clocks.clear();
    line_up(1, true);
    ASSERT_TRUE(run(25));
    for (auto& c : clocks) EXPECT_TRUE(c.times.empty()) << "the jump lock holds the timer's jumps back";
}

// Class 1 waits 1 to 9 s (8 / 1 + 1) between jumps while grounded.
TEST_F(TimedJumps, ClassOneJumpsEveryOneToNineSecondsWhileGroundedAndUnlocked) {
    line_up(1, false, 7);
    ASSERT_TRUE(run(60));
    std::vector<double> gaps;
    for (auto& c : clocks) {
        ASSERT_FALSE(c.times.empty());
        EXPECT_GE(c.times.front(), 1.0) << "the first jump comes 1 s after the release at the earliest";
        EXPECT_LE(c.times.front(), 9.5);
        for (double g : c.gaps()) gaps.push_back(g);
    }
    ASSERT_GE(gaps.size(), 60u);
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / double(gaps.size());
    EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), 1.0 - kStep);
    // A due time that finds the bot in the air draws a fresh delay: at most one flight more.
    EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), 9.0 + 1.5);
    EXPECT_NEAR(mean, 5.0, 0.8) << "uniform over 1..9 s";
    EXPECT_GT(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 7; }), 3);
    EXPECT_GT(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g < 3; }), 3);
    for (auto& c : clocks) EXPECT_GE(c.times.size(), 6u) << "lands, runs on and jumps again";
}

// A bot lying still with its agent off frees itself with a jump after 3 s, not before.
TEST_F(TimedJumps, StallJumpComesAtThreeSecondsOfStandingStill) {
    Course c;
    c.groups = {{{0, 0, 30}}};
    stage(3, c);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    release(b);
    ASSERT_TRUE(run(0.5f));
    // Stopped in body mode, standing on the floor; the clock runs from the last movement on.
    b->agent->set_enabled(false);
    double still_since = now();
    JumpClock clock(b);
    probe->on_step = [&] {
        clock.step(now());
        if (clock.times.empty() && b->rb->velocity().length() > 0.01f) still_since = now();
    };
    ASSERT_TRUE(run(5.5f));
    ASSERT_EQ(clock.times.size(), 1u) << "one jump, then the landing hands it back to the agent";
    EXPECT_GE(clock.times[0] - still_since, 3.0);
    EXPECT_LE(clock.times[0] - still_since, 3.0 + 3 * kStep);
    EXPECT_TRUE(b->inagent);
}

// The cylinder dodge: 9 draws in 10 jump, the tenth logs "vursun" and runs on.
class Cylinder : public BotStage {};

TEST_F(Cylinder, JumpsNineTimesInTen) {
    Course c;
    c.groups = {{{0, 0, 60}}};
    c.extra = {trigger("Cylinder", "silindirbot", {0, 2, 12}, {30, 4, 2})};
    stage(3, c, 3);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, false);
    b->jumperint = 4;
    release(b);
    // Through the real trigger first.
    ASSERT_GE(until([&] { return b->transform().position().z > 14; }, 4), 0);
    EXPECT_EQ(logs("ziplaaa") + logs("vursun"), 1u);
    ASSERT_TRUE(run(2));
    // Then many entries by hand, each from agent mode on the ground.
    engine::Collider& cyl = collider("Cylinder");
    const size_t missed_before = logs("vursun"), jumped_before = logs("ziplaaa");
    int jumps = 0;
    const int draws = 1000;
    for (int i = 0; i < draws; ++i) {
        b->agent->set_enabled(true);
        b->inagent = true;
        b->zipladi = false;
        b->isgrounded = true;
        b->on_trigger_enter(cyl);
        if (!b->inagent) {
            ++jumps;
            EXPECT_TRUE(b->zipladi);
            EXPECT_FALSE(b->agent->enabled());
        }
    }
    EXPECT_NEAR(jumps, 900, 35);
    EXPECT_EQ(logs("ziplaaa") - jumped_before, size_t(jumps));
    EXPECT_EQ(logs("vursun") - missed_before, size_t(draws - jumps)) << "every miss says so";
}

}  // namespace
}  // namespace bots_test
