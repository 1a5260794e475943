/*
 * Checks small value types and helpers: integer points with their hash and text, plain pairs,
 * comparisons of points within a tolerance, and the n-th prime.
 */
#include "foundation/math/int_point3.h"
#include "foundation/math/int_point_text.h"
#include "foundation/math/int_value_pair.h"
#include "foundation/math/point_tolerance.h"
#include "foundation/math/primes.h"
#include "foundation/math/vector_pair_record.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace sitework {
namespace {

TEST(IntPoint3Test, ComparesAndHashesByItsNumbers) {
    EXPECT_EQ((IntPoint3{1, 2, 3}), (IntPoint3{1, 2, 3}));
    EXPECT_NE((IntPoint3{1, 2, 3}), (IntPoint3{1, 2, 4}));
    const std::hash<IntPoint3> hash;
    // Order does not affect the hash. The values fit an exclusive or of the three numbers: three
    // times -1 gives -1, where a sum would give -3.
    EXPECT_EQ(hash({1, 2, 3}), hash({3, 2, 1}));
    EXPECT_EQ(hash({0, 0, 7}), 7u);
    EXPECT_EQ(static_cast<int>(hash({-1, -1, -1})), -1);
    // (1, 2, 3) and (3, 2, 1) share a hash, so equality has to keep them apart; the repeated point
    // is dropped, which leaves two.
    const std::unordered_set<IntPoint3> cells = {{1, 2, 3}, {3, 2, 1}, {1, 2, 3}};
    EXPECT_EQ(cells.size(), 2u);
    IntPoint3 point;
    EXPECT_EQ(point, (IntPoint3{0, 0, 0}));
    point.Set(-3, 12, 0);
    EXPECT_EQ(point.ToString(), "IntPoint3 -3, 12, 0");
}

TEST(IntPointTextTest, WritesBothNumbersInDecimal) {
    EXPECT_EQ(ToText(IntPoint{0, 0}), "(0, 0)");
    EXPECT_EQ(ToText(IntPoint{-3, 12}), "(-3, 12)");
}

TEST(PairRecordsTest, HoldWhatTheyAreGiven) {
    constexpr IntValuePair pair{3, -4};
    // Checked at compile time, so the constructors have to stay constexpr.
    static_assert(pair.first == 3 && pair.second == -4);
    constexpr VectorPairRecord record(2.5f);
    static_assert(record.Value() == 2.5f && !record.flag);
}

TEST(PointToleranceTest, BoundsAreInclusive) {
    // Five units above still passes, since the tolerance limits just how far below the point may
    // lie.
    EXPECT_TRUE(PointTolerance::NearlyAtOrAbove({0, 5, 0}, {0, 0, 0}, 0.1f));
    EXPECT_FALSE(PointTolerance::NearlyEqual({0, 5, 0}, {0, 0, 0}, 0.1f));
    // Height is ignored, and x and z are judged separately: both are off by exactly 0.5, although
    // the diagonal distance is about 0.71.
    EXPECT_TRUE(PointTolerance::NearlyEqualHorizontal({0.5f, 5, -0.5f}, {0, 0, 0}, 0.5f));
    EXPECT_FALSE(PointTolerance::NearlyAtOrAbove({0, -0.2f, 0}, {0, 0, 0}, 0.1f));
    // With a tolerance of zero, equal points still match, because the bound is inclusive.
    EXPECT_TRUE(PointTolerance::NearlyEqual({1, 2, 3}, {1, 2, 3}, 0));
    EXPECT_FALSE(PointTolerance::NearlyEqual({1, 2, 3}, {1, 2, 3.0001f}, 0));
}

TEST(PrimesTest, CountsFromTwo) {
    EXPECT_EQ(Primes::NthPrime(1), 2);
    EXPECT_EQ(Primes::NthPrime(3), 5);
    EXPECT_EQ(Primes::NthPrime(10), 29);
    EXPECT_EQ(Primes::NthPrime(1000), 7919);
    // Counting starts at one, and an index of zero gives 1 instead of failing.
    EXPECT_EQ(Primes::NthPrime(0), 1);
}

} // namespace
} // namespace sitework
