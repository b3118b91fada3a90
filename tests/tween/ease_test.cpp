/*
 * Checks the easing curves as plain functions from a kind and a progress value, then the text
 * names that select them. Two tests walk the enum by casting integers from 0 up to kLast, so they
 * count on its values being contiguous from 0; the shape test samples chosen points only. Both
 * ends of a curve are compared exactly, the points between with a tolerance.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/ease.hpp"

namespace engine::tween {
namespace {

// Upper bound of both enum loops: an enumerator placed after this one would go untested.
constexpr Ease kLast = Ease::InOutBounce;

TEST(tween_Ease, EveryKindStartsAtZeroAndEndsAtOneExactly) {
    for (int k = 0; k <= static_cast<int>(kLast); ++k) {
        Ease kind = static_cast<Ease>(k);
        SCOPED_TRACE(std::string(ease_name(kind)));
        // Exact, not near: a rounding error left by a curve's formula at either end fails here.
        EXPECT_EQ(ease(kind, 0.0f), 0.0f);
        EXPECT_EQ(ease(kind, 1.0f), 1.0f);
        // Progress outside [0, 1] (a late frame) clamps to the ends.
        EXPECT_EQ(ease(kind, -0.5f), 0.0f);
        EXPECT_EQ(ease(kind, 1.5f), 1.0f);
    }
}

TEST(tween_Ease, CurvesHaveTheirShape) {
    struct Case { Ease kind; float t; float expected; };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, 0.70710678f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ease_name(c.kind)));
        EXPECT_NEAR(ease(c.kind, c.t), c.expected, 1e-5f);
    }
    // Back overshoots its target before settling; InBack dips below the start first.
    EXPECT_GT(ease(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(ease(Ease::InBack, 0.3f), 0.0f);
    // Bounce touches the target part-way (the first bounce lands at 1/2.75).
    EXPECT_NEAR(ease(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-4f);
}

TEST(tween_Ease, NamesRoundTripAndParseForgivingly) {
    for (int k = 0; k <= static_cast<int>(kLast); ++k) {
        Ease kind = static_cast<Ease>(k);
        EXPECT_EQ(parse_ease(ease_name(kind)), kind) << ease_name(kind);
    }
    EXPECT_EQ(parse_ease("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(parse_ease("outback"), Ease::OutBack);
    EXPECT_EQ(parse_ease("Ease.Linear"), Ease::Linear);
    // Text that matches no kind gives an empty optional, and so does a prefix with no name behind
    // it.
    EXPECT_EQ(parse_ease("Wobble"), std::nullopt);
    EXPECT_EQ(parse_ease(""), std::nullopt);
    EXPECT_EQ(parse_ease("Ease."), std::nullopt);
}

}  // namespace
}  // namespace engine::tween
