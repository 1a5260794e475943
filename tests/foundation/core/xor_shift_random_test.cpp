/*
 * Pins XorShiftRandom to exact outputs, to its bounds and to the number of steps each call uses.
 * Several tests run two generators from one seed: they agree only while both have taken the same
 * steps, so the twin shows what a call consumed.
 */
#include "foundation/core/xor_shift_random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace sitework {
namespace {

TEST(XorShiftRandomTest, GivesTheSequenceOfItsSeed) {
    XorShiftRandom random(0);
    // These are three successive steps of one generator, so the order of the calls is part of what
    // is pinned.
    EXPECT_EQ(random.NextUnsigned(), 273327012u);
    EXPECT_EQ(random.NextNonNegative(), 512581597);
    EXPECT_EQ(random.Next(), 935368660);

    XorShiftRandom a(1234), b(1234);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Next(), b.Next());
    }
    a.Reinitialise(0);
    EXPECT_EQ(a.NextUnsigned(), 273327012u);
}

TEST(XorShiftRandomTest, StaysWithinItsBounds) {
    XorShiftRandom random(7);
    // An empty range gives its lower bound instead of failing, although the upper bound is
    // otherwise left out.
    EXPECT_EQ(random.NextBelow(0), 0);
    EXPECT_EQ(random.NextRange(5, 5), 5);
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    bool sawNegative = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit a signed 32-bit integer.
        const std::int32_t wide = random.NextRange(kMin, kMax);
        EXPECT_LT(wide, kMax);
        sawNegative |= wide < 0;
        const std::int32_t small = random.NextRange(-3, 4);
        EXPECT_TRUE(small >= -3 && small < 4);
        const double fraction = random.NextFraction();
        EXPECT_TRUE(fraction >= 0 && fraction < 1);
    }
    EXPECT_TRUE(sawNegative); // the unsigned branch covers the whole range
}

TEST(XorShiftRandomTest, RefusesABackwardRangeWithoutDrawing) {
    XorShiftRandom random(3), twin(3);
    EXPECT_THROW(random.NextBelow(-1), std::out_of_range);
    EXPECT_THROW(random.NextRange(2, 1), std::out_of_range);
    // Had either refused call taken a step before throwing, random would now be ahead of twin.
    EXPECT_EQ(random.NextUnsigned(), twin.NextUnsigned());
}

TEST(XorShiftRandomTest, BytesAndFlagsComeFromWholeSteps) {
    XorShiftRandom random(9), twin(9);
    std::array<std::uint8_t, 7> bytes{};
    // Seven bytes use two steps: four bytes of the first word, lowest first, then three of the
    // second. The second word's top byte is dropped, so the flags below start on a third word.
    random.FillBytes(bytes);
    const std::uint32_t first = twin.NextUnsigned();
    const std::uint32_t second = twin.NextUnsigned();
    EXPECT_EQ(bytes[0], first & 0xFF);
    EXPECT_EQ(bytes[3], first >> 24);
    EXPECT_EQ(bytes[4], second & 0xFF);
    EXPECT_EQ(bytes[6], (second >> 16) & 0xFF);

    const std::uint32_t word = twin.NextUnsigned();
    for (int bit = 31; bit >= 0; --bit) {
        EXPECT_EQ(random.NextFlag(), (word >> bit & 1) == 0) << bit; // true stands for a 0 bit
    }
    // The 32 flags have used up the word, so the 33rd draws a new one and reads its top bit.
    const std::uint32_t next = twin.NextUnsigned();
    EXPECT_EQ(random.NextFlag(), (next >> 31) == 0);
}

} // namespace
} // namespace sitework
