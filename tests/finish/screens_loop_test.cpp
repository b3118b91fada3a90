// The results scene, the cup scene and the clean-up volume through the real loop:
// the shipped scenes with a tournament state set up as a round would leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/button.hpp"
#include "game/flow/cupscenemanager.hpp"
#include "game/flow/finishmanager.hpp"
#include "game/flow/material_keeper.hpp"
#include "tests/game_start/race_fixture.hpp"

namespace {

using game_start::json;

// Shared helpers for the results and cup tests. results_after builds the state and opens the
// results scene, press and run_until_text advance the loop frame by frame until something shows,
// and the counting helpers read the recorded events or the live scene.
class Screens : public game_start::RaceTest {
protected:
    // The results scene after a round with `total` runners, `quota` qualifying.
    void results_after(int total, int quota, bool passed, int counter, int gold = 0) {
        boot(1, {{"howmanywin", counter}, {"whatgold", gold}});
        engine::GameObject* o = world().create_object("keeper");
        auto* k = o->add_component<game::material_keeper>();
        // Without this, loading the results scene would destroy the keeper together with the scene
        // it was created in, and the totals set below would be lost.
        world().dont_destroy_on_load(o);
        k->totalplayer = total;
        k->qualifiedint = quota;
        k->isplayerpass = passed;
        std::string error;
        ASSERT_TRUE(rt->start_scene(10, error)) << error;
        ASSERT_TRUE(frames(1));
        manager = world().find_object_of_type<game::finishmanager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->counttext.get(), nullptr);
        // Kept because the trace holds only changes: a counter that already reads the right text
        // when the scene opens leaves no event for it.
        first_text = manager->counttext->text();
    }
    // Texts the counter showed, in order (the trace has changes only: the first may be the scene's own).
    std::vector<std::string> counter_texts() const {
        std::vector<std::string> out;
        for (auto& e : events("text"))
            if (e["object"] == "Count") out.push_back(e["value"]);
        // The opening text is put in front unless the trace already starts with it. The result
        // therefore has at least one entry, which run_until_text needs before it calls back().
        if (out.empty() || out.front() != first_text) out.insert(out.begin(), first_text);
        return out;
    }
    int figures(const std::string& tag) const {
        int n = 0;
        // Counts spawn events, not living objects, so a figure destroyed later still counts.
        for (auto& e : events("spawn")) n += e["tag"] == tag;
        return n;
    }
    int boxes_lit(const engine::MaterialRef& m) const {
        int n = 0;
        // Empty renderer slots are skipped, and the material has to be the very one passed in.
        for (auto& r : manager->boxrenderer) n += r && r->material() == m;
        return n;
    }
    // Presses a button the way a tap does once it is shown; false when it never shows.
    bool press(const std::string& name, float within) {
        // Looks once per frame at 60 frames to the second, so a limit of 4 seconds gives up after
        // 240 tries.
        for (int i = 0; i < int(within * 60); ++i) {
            if (engine::GameObject* o = world().find(name))
                if (auto* b = o->get_component<engine::Button>(); b && b->interactable()) {
                    // The click goes through the input service like a player's tap, and the frame
                    // that follows gives the game the chance to act on it before the caller checks
                    // anything.
                    world().service<engine::InputService>()->feed_click(name);
                    return frames(1);
                }
            if (!frames(1)) return false;
        }
        return false;
    }
    bool run_until_text(const std::string& suffix, float within) {
        for (int i = 0; i < int(within * 60); ++i) {
            auto t = counter_texts();
            // Matches the text anywhere in the newest counter value, not just at its end.
            if (t.back().find(suffix) != std::string::npos) return true;
            if (!frames(1)) return false;
        }
        return false;
    }
    // Set by results_after and owned by the results scene, so it must not be used once another
    // scene has loaded.
    game::finishmanager* manager = nullptr;
    std::string first_text;
};

// One finished round and what the results scene must make of it. The expected figures, counter
// texts and lit boxes are worked out from total and quota, so a new case needs no further numbers.
struct ResultsCase {
    int total, quota;
    bool passed;
    int counter;       // "howmanywin" when the results scene opens
    int next_scene;    // where collecting (or the scene itself) leads: 11 cup, 0 menu, -1 the level draw
    const char* name;
};

class ResultsCounts : public Screens, public ::testing::WithParamInterface<ResultsCase> {};

// Follows the scene in order: the count runs to its end, the figures and boxes are checked, then
// either the cup opens by itself or the collect button pays the gold and leads on.
TEST_P(ResultsCounts, FiguresBoxesCounterPanelsAndGold) {
    const ResultsCase c = GetParam();
    results_after(c.total, c.quota, c.passed, c.counter, 40);
    // The limit grows with the runners, a tenth of a second for each, twice over, plus six
    // seconds: 20 runners get 2 + 2 + 2 + 4 = 10 seconds and 30 get 12.
    ASSERT_TRUE(run_until_text(" QUALIFIED", 2 + 0.1f * float(c.total) + 0.1f * float(c.total) + 4));
    // One figure per counted runner, the player's among them.
    EXPECT_EQ(figures("Player"), 1);
    EXPECT_EQ(figures("Bot"), c.total - 1);
    EXPECT_EQ(int(manager->winnerint.size()), c.quota);
    EXPECT_EQ(int(manager->losersint.size()), c.total - c.quota);
    // The counter: every step from the total down to the quota, then the quota qualified.
    std::vector<std::string> want;
    // For 20 runners and a quota of 10 this gives eleven texts, "20 REMAIN" down to "10 REMAIN",
    // with "10 QUALIFIED" as the twelfth.
    for (int n = c.total; n >= c.quota; --n) want.push_back(std::to_string(n) + " REMAIN");
    want.push_back(std::to_string(c.quota) + " QUALIFIED");
    EXPECT_EQ(counter_texts(), want);
    // Qualified boxes lit, eliminated ones back to neutral.
    EXPECT_EQ(boxes_lit(manager->winnermaterial), c.quota);
    EXPECT_EQ(boxes_lit(manager->losermaterial), 0);

    if (c.next_scene == 11) {
        ASSERT_TRUE(run(1.7f));
        EXPECT_EQ(world().active_scene_index(), 11) << "a won final goes straight to the cup";
        // A won final pays nothing here; its gold comes from the cup scene.
        EXPECT_TRUE(events("gold").empty());
        return;
    }
    const std::string button = c.passed ? "WinCollect" : "LoseCollect";
    EXPECT_EQ(world().find(c.passed ? "LoserPanel" : "WinnerPanel"), nullptr) << "only the round's own panel opens";
    ASSERT_TRUE(press(button, 4)) << button << " never showed";
    auto gold = events("gold");
    ASSERT_EQ(gold.size(), 1u);
    // Both rewards are read from the scene's own manager, so changing the amounts in the scene
    // does not break the test. This has to happen before the run below leaves the scene.
    int reward = c.passed ? manager->winnerreward : manager->loserreweard;
    EXPECT_EQ(gold[0]["amount"], reward);
    EXPECT_EQ(world().prefs().get_int("whatgold", 0), 40 + reward);
    ASSERT_TRUE(run(7.5f));
    if (c.next_scene == 0) EXPECT_EQ(world().active_scene_index(), 0);
    else EXPECT_GE(world().active_scene_index(), 1) << "the drawn level loads";
}

// The counter is the one the round left behind. Passing has already moved it on, from 0 to 1 after
// round one and from 2 back to 0 after a won final, while an eliminated player keeps the old
// value.
INSTANTIATE_TEST_SUITE_P(
    Rounds, ResultsCounts,
    ::testing::Values(ResultsCase{20, 10, false, 1, 0, "EliminatedInRoundTwo"},
                      ResultsCase{30, 23, true, 1, -1, "QualifiedInRoundOne"},
                      ResultsCase{30, 18, false, 0, 0, "EliminatedInRoundOne"},
                      ResultsCase{10, 1, true, 0, 11, "WonTheFinal"},
                      ResultsCase{11, 1, false, 2, 0, "LostTheFinal"}),
    [](const auto& info) { return std::string(info.param.name); });

class Cup : public Screens {
protected:
    void open_cup(int gold) {
        boot(1, {{"whatgold", gold}});
        std::string error;
        ASSERT_TRUE(rt->start_scene(11, error)) << error;
        ASSERT_TRUE(frames(1));
        cup = world().find_object_of_type<game::cupscenemanager>();
        ASSERT_NE(cup, nullptr);
        // Replaces the scene's own amount so the totals are plain sums: 500 + 100 = 600 for a
        // normal collect and 500 + 3 * 100 = 800 for the triple one.
        cup->rewardint = 100;
    }
    game::cupscenemanager* cup = nullptr;
};

TEST_F(Cup, CollectingGivesTheRewardOnceAndReturnsToTheMenu) {
    open_cup(500);
    ASSERT_TRUE(press("CollectButton", 5));
    EXPECT_EQ(world().prefs().get_int("whatgold", 0), 600);
    ASSERT_EQ(events("gold").size(), 1u);
    EXPECT_EQ(events("gold")[0]["reason"], "cup");
    ASSERT_TRUE(run(1.2f));
    EXPECT_EQ(world().active_scene_index(), 0);
}

TEST_F(Cup, TheTripleRewardIsCreditedWhenTheAdOpens) {
    open_cup(500);
    ASSERT_TRUE(run(4));
    // What the ad wrapper raises while the cup screen is active.
    game::cupscenemanager::reklamin = true;
    // The flags are static members, so the test can raise them in place of the ad wrapper; the cup
    // manager picks them up on the next frame.
    game::cupscenemanager::inrewardad = true;
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(world().prefs().get_int("whatgold", 0), 800) << "credited as soon as the ad opens";
    EXPECT_EQ(world().time_scale(), 0.0f) << "the ad pauses the ceremony";
    game::cupscenemanager::reklamout = true;
    game::cupscenemanager::isrewarded = true;
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(world().time_scale(), 1.0f);
    ASSERT_TRUE(press("Reward3xCollect", 2)) << "the triple-reward panel shows after the ad";
    EXPECT_EQ(world().prefs().get_int("whatgold", 0), 800) << "its collect button adds nothing more";
    // One gold event for the whole visit shows that the triple reward was paid in a single step
    // and that collecting did not pay again.
    EXPECT_EQ(events("gold").size(), 1u);
    ASSERT_TRUE(run(1.2f));
    EXPECT_EQ(world().active_scene_index(), 0);
}

TEST_F(Cup, AFigureTumblesInEveryThreeQuartersOfASecond) {
    open_cup(0);
    ASSERT_TRUE(run(10));
    std::vector<double> at;
    for (auto& e : events("spawn"))
        if (e["tag"] == "Bot") at.push_back(e["t"].get<double>());
    // Thirteen waits of 0.75 seconds take 9.75 seconds, or about 9.97 if each runs a frame over,
    // which fits into the ten seconds. A fourteenth would need at least 10.5.
    ASSERT_EQ(at.size(), 13u);
    for (size_t i = 1; i < at.size(); ++i) {
        // A wait can only end on a frame, so a gap may run over by up to 1/60 second but never
        // fall short; 1e-6 absorbs rounding.
        EXPECT_GE(at[i] - at[i - 1], 0.75 - 1e-6) << "figure " << i;
        EXPECT_LE(at[i] - at[i - 1], 0.75 + 1.0 / 60 + 1e-6) << "figure " << i;
    }
    // The clean-up volume under the stage takes the figures that fell off.
    EXPECT_EQ(events("destroy").size(), size_t(13 - int(world().find_all_with_tag(engine::Name("Bot")).size())));
}

// A clean-up volume with a ball and a figure falling into it.
class CleanUp : public Screens, public ::testing::WithParamInterface<int> {};

TEST_P(CleanUp, BallsAlwaysGoFiguresOnlyInTheCupScene) {
    const int cupscene = GetParam();
    boot();
    // The bodies start at x -2, 0 and 2 with a radius of 0.5, so they fall side by side without
    // touching.
    auto body = [](const char* name, const char* tag, float x) {
        return json{{"name", name}, {"tag", tag}, {"position", {x, 3, 0}},
                    {"components", json::array({{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}, {"radius", 0.5}}})}};
    };
    // A trigger lets the bodies sink in instead of landing on it, so the crate can pass through.
    json volume = {{"name", "Clean Up"}, {"position", {0, -4, 0}}, {"scale", {20, 2, 20}},
                   {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                               {{"type", "destroyer"}, {"cupscene", cupscene}}})}};
    json scene = {{"name", "cleanup"},
                  {"objects", json::array({volume, body("Ball", "jumpball", -2), body("Figure", "Bot", 2),
                                           body("Crate", "Untagged", 0)})}};
    // Both runs load under index 11, so the cupscene value is the only thing that differs between
    // them.
    load_scratch(scene, 11, "cleanup");
    ASSERT_TRUE(run(2));
    EXPECT_EQ(world().find("Ball"), nullptr) << "a ball is removed whatever cupscene says";
    EXPECT_EQ(world().find("Figure") == nullptr, cupscene == 1);
    EXPECT_NE(world().find("Crate"), nullptr) << "anything else passes through";
}

INSTANTIATE_TEST_SUITE_P(CupScene, CleanUp, ::testing::Values(0, 1));

}  // namespace
