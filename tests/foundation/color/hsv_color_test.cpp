/*
 * Converts between RGB and hue, saturation and value, with hue measured in turns from 0 to 1, and
 * checks shifting and blending around that circle.
 */
#include "foundation/color/hsv_color.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(HsvColorTest, ConvertsFromColourWithGreenTestedFirstAndBlackAndGreyPlain) {
    const struct {
        Color color;
        HsvColor hsv;
    } cases[] = {
        {{0, 0, 0, 0.5f}, {0, 0, 0, 0.5f}}, {{0.4f, 0.4f, 0.4f, 1}, {0, 0, 0.4f, 1}},
        {{0, 1, 1, 1}, {0.5f, 1, 1, 1}},    {{1, 0, 0.5f, 1}, {330.0f / 360, 1, 1, 1}},
        {{1, 0, 0, 1}, {0, 1, 1, 1}},       {{0, 0, 0.8f, 1}, {2.0f / 3, 1, 0.8f, 1}},
    };
    // For {1, 0, 0.5} red is the largest channel, so the hue is (0 - 0.5) / 6 of a turn. That is
    // below zero, and one turn is added: 11/12, or 330 degrees.
    for (const auto& [color, hsv] : cases) {
        const HsvColor converted(color);
        EXPECT_NEAR(converted.hue, hsv.hue, 1e-5f);
        EXPECT_NEAR(converted.saturation, hsv.saturation, 1e-5f);
        EXPECT_NEAR(converted.value, hsv.value, 1e-5f);
        EXPECT_EQ(converted.alpha, hsv.alpha);
        if (hsv.saturation > 0) {
            ExpectColor(converted.ToColor(), color);
        }
    }
}

TEST(HsvColorTest, ToColourClampsItsChannelsAndGivesBlackPastOneTurn) {
    // A hue of exactly 1 is still red, but ToColor does not wrap anything beyond it, so callers
    // must bring the hue into range first.
    ExpectColor(HsvColor::ToColor(1.0f, 1, 1, 1), {1, 0, 0, 1});
    ExpectColor(HsvColor::ToColor(1.01f, 1, 1, 1), {0, 0, 0, 1});
    // A value of 1.5 is clamped to 1 in the three colour channels, while alpha passes through as
    // it is.
    ExpectColor(HsvColor::ToColor(0.3f, 0, 1.5f, 1.5f), {1, 1, 1, 1.5f});
}

TEST(HsvColorTest, HueShiftsWrapBothWaysRound) {
    // Ninety degrees back from a hue of 0.1 is 0.85, a violet, not a hue below zero read as red.
    EXPECT_NEAR(HsvColor(0.1f, 1, 1).ShiftedHue(-90).hue, 0.85f, 1e-5f);
    EXPECT_NEAR(HsvColor(0.9f, 1, 1).ShiftedHue(90).hue, 0.15f, 1e-5f);
    EXPECT_NEAR(HsvColor(0.5f, 1, 1).ShiftedHue(-720).hue, 0.5f, 1e-5f);
    const HsvColor whole = HsvColor(0.25f, 0.5f, 0.75f, 0.5f).ShiftedHue(-90);
    // 0.25 - 0.25 lies on the seam of the circle. A result a hair below zero must not round up to
    // 1 when a turn is added.
    EXPECT_GE(whole.hue, 0.0f);
    EXPECT_LT(whole.hue, 1.0f);
    EXPECT_EQ(whole.saturation, 0.5f);
    EXPECT_EQ(whole.alpha, 0.5f);
}

TEST(HsvColorTest, LerpTakesTheShortWayRoundTheCircle) {
    // From 0.9 to 0.1 the short way is +0.2, so halfway is 1.0; the result is not folded back to
    // 0.
    const HsvColor mid = HsvColor::Lerp({0.9f, 0, 0, 0}, {0.1f, 1, 1, 1}, 0.5f);
    EXPECT_NEAR(mid.hue, 1.0f, 1e-5f) << "through red, not through cyan";
    EXPECT_NEAR(mid.saturation, 0.5f, 1e-5f);
    EXPECT_NEAR(HsvColor::Lerp({0.1f, 1, 1}, {0.3f, 1, 1}, 2).hue, 0.3f, 1e-5f) << "t is clamped";
    EXPECT_EQ(HsvColor(0.5f, 0.25f, 1).ToString(), "H: 0.5 S: 0.25 V: 1");
}

} // namespace
} // namespace sitework
