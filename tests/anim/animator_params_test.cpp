/*
 * Pins down the rules of AnimatorParams alone, with no world or frame loop: a bool holds its
 * value, a trigger holds until it is consumed or reset, and a name keeps the kind it was first set
 * with. Each test builds its own object, so nothing carries over between them. Most check state by
 * reading it back after a call, while the last follows the same calls through the change hook, in
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator_params.hpp"

namespace engine::anim {
namespace {

TEST(anim_AnimatorParams, BoolsKeepTheirValue) {
    AnimatorParams params;
    EXPECT_FALSE(params.get_bool("run")) << "an unknown bool reads false";
    params.set_bool("run", true);
    EXPECT_TRUE(params.get_bool("run"));
    EXPECT_TRUE(params.get_bool("run")) << "reading does not clear a bool";
    params.set_bool("run", false);
    EXPECT_FALSE(params.get_bool("run"));
}

TEST(anim_AnimatorParams, TriggerStaysSetUntilConsumedOnce) {
    AnimatorParams params;
    params.set_trigger("jump");
    EXPECT_TRUE(params.is_trigger_set("jump"));
    EXPECT_TRUE(params.is_trigger_set("jump")) << "looking does not consume";
    EXPECT_TRUE(params.consume_trigger("jump"));
    EXPECT_FALSE(params.is_trigger_set("jump"));
    EXPECT_FALSE(params.consume_trigger("jump"));
    // Two sets before a transition still make one jump.
    params.set_trigger("jump");
    params.set_trigger("jump");
    EXPECT_TRUE(params.consume_trigger("jump"));
    EXPECT_FALSE(params.consume_trigger("jump"));
    params.set_trigger("victory");
    params.reset_trigger("victory");
    EXPECT_FALSE(params.consume_trigger("victory"));
}

TEST(anim_AnimatorParams, ANameKeepsItsKind) {
    AnimatorParams params;
    params.set_trigger("jump");
    EXPECT_FALSE(params.set_bool("jump", true));
    EXPECT_FALSE(params.get_bool("jump"));
    EXPECT_TRUE(params.is_trigger_set("jump"));
    // 2^24 + 1, the first whole number a float cannot hold: stored as a float it would come back
    // as 16777216.
    params.set_int("lap", 16777217);
    EXPECT_EQ(params.get_int("lap"), 16777217) << "ints are exact past float precision";
    params.set_float("speed", 0.25f);
    EXPECT_EQ(params.get_float("speed"), 0.25f);
    EXPECT_EQ(params.get_int("speed"), 0);
    EXPECT_TRUE(params.has("speed"));
    EXPECT_FALSE(params.has("fly"));
}

TEST(anim_AnimatorParams, HookSeesEverySetResetAndConsume) {
    AnimatorParams params;
    std::vector<std::string> log;
    params.set_change_hook([&](const ParamChange& c) {
        // Entries read name=value/cause. By the expected list, cause 0 is a set, 1 a reset and 2 a
        // consume, so "jump=0/2" is the trigger being taken.
        log.push_back(std::string(c.name) + "=" + std::to_string(static_cast<int>(c.value)) + "/" +
                      std::to_string(static_cast<int>(c.cause)));
    });
    params.set_bool("run", true);
    params.set_bool("run", true);  // unchanged, still logged
    params.set_trigger("jump");
    params.consume_trigger("jump");
    params.consume_trigger("jump");  // nothing to take: no change
    params.set_trigger("hook");
    params.reset_trigger("hook");
    params.set_bool("hook", true);  // wrong kind: ignored
    EXPECT_EQ(log, (std::vector<std::string>{"run=1/0", "run=1/0", "jump=1/0", "jump=0/2", "hook=1/0", "hook=0/1"}));
}

}  // namespace
}  // namespace engine::anim
