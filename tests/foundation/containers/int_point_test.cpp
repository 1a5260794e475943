/*
 * Checks that integer points add with wrap-around and that points with equal hashes stay distinct
 * in a set.
 */
#include "foundation/containers/int_point.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace sitework {
namespace {

TEST(IntPointTest, AddsWrapsAndHashes) {
    EXPECT_EQ(IntPoint(3, 4) + IntPoint(1, -6), IntPoint(4, -2));
    EXPECT_EQ(IntPoint(3, 4) - IntPoint(1, -6), IntPoint(2, 10));
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The sum must wrap to the smallest value; plain signed addition would be undefined behaviour
    // here.
    EXPECT_EQ(IntPoint(kMax, 0) + IntPoint(1, 0), IntPoint(std::numeric_limits<std::int32_t>::min(), 0));
    EXPECT_EQ(IntPoint(2, 2).Hash(), 0);
    EXPECT_EQ(IntPoint(5, 5).Hash(), 0);
    EXPECT_EQ(IntPoint(1, 6).Hash(), IntPoint(6, 1).Hash());
    // Swapped coordinates share a hash, so equality alone keeps these two apart.
    const std::unordered_set<IntPoint> set{{1, 6}, {6, 1}};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace sitework
