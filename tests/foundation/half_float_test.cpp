/*
 * Checks the conversion between 32-bit floats and 16-bit halves at known bit patterns, at the
 * edges of the range, and then over all 65536 halves.
 */
#include "foundation/math/half_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace sitework {
namespace {

TEST(HalfFloatTest, ConvertsKnownValuesBothWays) {
    const struct {
        float value;
        std::uint16_t half;
    } cases[] = {{1.0f, 0x3C00}, {-2.0f, 0xC000},         {0.5f, 0x3800},       {65504.0f, 0x7BFF},
                 {0.0f, 0x0000}, {5.9604645e-8f, 0x0001}, {1.0009766f, 0x3C01}, {-0.0f, 0x8000}};
    for (const auto& c : cases) {
        EXPECT_EQ(HalfFloat::FromSingle(c.value), c.half) << c.value;
        // The bits are compared because 0.0f == -0.0f would let a lost sign pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(HalfFloat::ToSingle(c.half)), std::bit_cast<std::uint32_t>(c.value));
    }
}

TEST(HalfFloatTest, TruncatesAndSaturates) {
    // 1 + 1/2048 lies halfway between 0x3C00 and 0x3C01 and goes down.
    EXPECT_EQ(HalfFloat::FromSingle(1.0004883f), 0x3C00);
    EXPECT_EQ(HalfFloat::FromSingle(65536.0f), 0x7C00);
    EXPECT_EQ(HalfFloat::FromSingle(1e20f), 0x7C00);
    EXPECT_EQ(HalfFloat::FromSingle(std::numeric_limits<float>::infinity()), 0x7C00);
    EXPECT_EQ(HalfFloat::FromSingle(-std::numeric_limits<float>::infinity()), 0xFC00);
    // The smallest half above zero is about 5.96e-8, so this becomes zero.
    EXPECT_EQ(HalfFloat::FromSingle(2e-8f), 0x0000);
    // A not-a-number whose mantissa lies in the low 13 bits loses it and becomes an infinity.
    EXPECT_EQ(HalfFloat::FromSingle(std::bit_cast<float>(0x7F800001u)), 0x7C00);
    EXPECT_THROW(HalfFloat::ToSingle(0x10000), std::out_of_range);
}

TEST(HalfFloatTest, EveryHalfButNotANumberSurvivesTheRoundTrip) {
    // The counter is wider than 16 bits, as a 16-bit one would wrap after 0xFFFF and never end the
    // loop.
    for (std::uint32_t half = 0; half <= 0xFFFF; ++half) {
        const float value = HalfFloat::ToSingle(half);
        if (!std::isnan(value)) {
            ASSERT_EQ(HalfFloat::FromSingle(value), half) << std::hex << half;
        }
    }
    // ConvertMantissa returns the bits of a float, here those of 2^-24.
    EXPECT_EQ(std::bit_cast<float>(HalfFloat::ConvertMantissa(1)), 5.9604645e-8f);
}

} // namespace
} // namespace sitework
