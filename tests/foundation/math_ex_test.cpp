/*
 * Pins down the results of the math helpers with values that can be worked out by hand: colour
 * texts, angles, shaping curves, rounding, interpolation and cubic Bezier curves. Exact comparison
 * is used where the result must be exact, and comparison within a few float steps where rounding
 * may differ.
 */
#include "foundation/math/math_ex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(MathExTest, ParsesNamesAndHexadecimalCodes) {
    // Names are case-sensitive, and text that cannot be parsed gives opaque black. In the short
    // form a digit is doubled: the 8 in "#f008" is 0x88, and 136 / 255 = 0.5333. Codes of five or
    // seven digits are refused.
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"red", {1, 0, 0, 1}},
        {"Red", {0, 0, 0, 1}},
        {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
        {"clear", {0, 0, 0, 0}},
        {"#f00", {1, 0, 0, 1}},
        {"#f008", {1, 0, 0, 0.53333336f}},
        {"#ff8000", {1, 0.5019608f, 0, 1}},
        {"#ff800080", {1, 0.5019608f, 0, 0.5019608f}},
        {"#ff800", {0, 0, 0, 1}},
        {"#ff80000", {0, 0, 0, 1}},
        {"#g00", {0, 0, 0, 1}},
        {"", {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectColor(MathEx::ParseColor(c.text), c.expected);
    }
    EXPECT_EQ(MathEx::HexDigitValue('B'), 11);
    EXPECT_EQ(MathEx::HexDigitValue(':'), 0);
}

TEST(MathExTest, WrapsAngles) {
    EXPECT_EQ(MathEx::WrapAngle180(190), -170);
    EXPECT_EQ(MathEx::WrapAngle180(-190), 170);
    EXPECT_EQ(MathEx::WrapAngle180(180), 180);
    // The range is open at -180 and closed at 180, so both ends come out as 180.
    EXPECT_EQ(MathEx::WrapAngle180(-180), 180);
    EXPECT_EQ(MathEx::WrapAngle360(-30), 330);
    EXPECT_EQ(MathEx::WrapAngle360(720), 0);
}

TEST(MathExTest, BiasAndGainShapeTheUnitInterval) {
    EXPECT_EQ(MathEx::Bias(0.3f, 0.5f), 0.3f);
    // The result fits t raised to log(b) / log(0.5): for b = 0.25 the exponent is 2, and 0.25
    // squared is 0.0625. With b = 0.5 the exponent is 1 and t is unchanged.
    EXPECT_FLOAT_EQ(MathEx::Bias(0.25f, 0.25f), 0.0625f);
    EXPECT_EQ(MathEx::Bias(0, 0.9f), 0);
    EXPECT_EQ(MathEx::Bias(1, 0.1f), 1);
    EXPECT_FLOAT_EQ(MathEx::Gain(0.5f, 0.25f), 0.25f);
    // Gain keeps the sign of its input and shapes the magnitude.
    EXPECT_FLOAT_EQ(MathEx::Gain(-0.5f, 0.25f), -0.25f);
    EXPECT_FLOAT_EQ(MathEx::Gain(0.5f, 0.75f), 0.75f);

    // One cache serves all the calls. The b values repeat, change and come back to 0.3, so
    // anything kept from a former b would show as a difference from the uncached result.
    BiasGainCache cache;
    const float inputs[][2] = {{0.5f, -1}, {0.5f, 0.3f}, {0.2f, 0.3f}, {0.7f, 0.5f}, {0.4f, 0.8f}, {0.4f, 0.3f}};
    for (const auto& [t, b] : inputs) {
        EXPECT_EQ(MathEx::Bias(cache, t, b), MathEx::Bias(t, b)) << t << " " << b;
        EXPECT_EQ(MathEx::Gain(cache, -t, b), MathEx::Gain(-t, b)) << t << " " << b;
    }
}

TEST(MathExTest, RoundsToDecimalsWithTiesToEven) {
    // 12.5 is a tie and goes to the even 12.
    EXPECT_FLOAT_EQ(MathEx::RoundToDecimals(2, 0.125f), 0.12f);
    EXPECT_FLOAT_EQ(MathEx::RoundToDecimals(2, 0.135f), 0.14f);
    EXPECT_EQ(MathEx::RoundToDecimals(0, -2.5f), -2);
    EXPECT_EQ(MathEx::RoundToDecimals(0, -3.5f), -4);
    EXPECT_FLOAT_EQ(MathEx::FloorToDecimals(3, 1.23456f), 1.234f);
    // Floor goes towards minus infinity: -123.4 becomes -124, not -123.
    EXPECT_FLOAT_EQ(MathEx::FloorToDecimals(2, -1.234f), -1.24f);
    EXPECT_EQ(MathEx::PowerOfTen(6), 1000000);
    const Vector3 snapped = MathEx::RoundToDecimals(3, Vector3{1.00049f, -2.0004f, 0.0015f});
    EXPECT_FLOAT_EQ(snapped.x, 1.0f);
    EXPECT_FLOAT_EQ(snapped.y, -2.0f);
    EXPECT_FLOAT_EQ(snapped.z, 0.002f);
}

TEST(MathExTest, InterpolatesWithoutClamping) {
    // The line rises by 5 for each unit of x, and x = 3 lies past the second point, so the result
    // runs on to 15.
    EXPECT_EQ(MathEx::LerpBetweenPoints({0, 0}, {2, 10}, 3), 15);
    EXPECT_EQ(MathEx::HermiteBetweenPoints(0, 2, 4, 6, 2), 4);
    // Handles of a third make the straight line.
    EXPECT_FLOAT_EQ(MathEx::HermiteWithHandles({0, 0}, {1, 3}, 1 / 3.0f, 1 / 3.0f, 0.25f), 0.75f);
    // Equal slopes at both ends cancel out in the middle: 0.125 - 0.125 = 0.
    EXPECT_FLOAT_EQ(MathEx::Hermite({0, 0}, {1, 0}, 1, 1, 0.5f), 0);
    // Unlike the line above, SmoothStep does clamp: t = 2 counts as 1 and gives the end value.
    EXPECT_EQ(MathEx::SmoothStep(2, 4, 2), 4);
    EXPECT_EQ(MathEx::SmootherStep(2, 4, 0.5f), 3);
    EXPECT_EQ(MathEx::SignedLog(0), 0);
    // The value is sign(x) * ln(1 + |x|), so a magnitude of e - 1 gives 1.
    EXPECT_FLOAT_EQ(MathEx::SignedLog(-(std::exp(1.0f) - 1)), -1);
    EXPECT_FLOAT_EQ(MathEx::SoftClampMagnitude({0, 0, 9}).z, std::log(10.0f));
}

TEST(MathExTest, EvaluatesCubicBezierCurves) {
    const Vector3 points[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    EXPECT_TRUE(MathEx::BezierPoint(points, 0).Equals(points[0]));
    EXPECT_TRUE(MathEx::BezierPoint(points, 1).Equals(points[3]));
    // The derivative here is (1.5, 0, 0), so the tangent is returned at unit length.
    EXPECT_EQ(MathEx::BezierTangent(points, 0.5f), Vector3(1, 0, 0));
    EXPECT_EQ(MathEx::BezierNormal(points, 0.5f, {0, 1, 0}), Vector3(0, 1, 0));
    const Vector3 same[] = {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}};
    // With all points equal there is no direction, and the result is zero rather than
    // not-a-number.
    EXPECT_TRUE(MathEx::BezierTangent(same, 0.3f).Equals(Vector3::Zero()));
    EXPECT_THROW(MathEx::BezierPoint(std::span(points, 3), 0.5f), std::out_of_range);
}

} // namespace
} // namespace sitework
