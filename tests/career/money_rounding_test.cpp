/*
 * Runs RoundMoney over a table of amounts covering exact halves of both signs, near halves, values
 * beyond 32 bits and values that are not finite.
 */
#include "career/finance/money_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sitework {

namespace {

TEST(MoneyRounding, HalvesGoToTheEvenNeighbourAndTheRestToTheNearest) {
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kSmallest = std::numeric_limits<std::int32_t>::min();
    struct Case {
        double amount;
        std::int32_t whole;
    };
    // The half 2.5 lies between 2 and 3 and goes to the even 2, while 3.5 goes to 4. Finite
    // amounts out of range stop at the nearest limit, but NaN and infinity give 0, so infinity is
    // not treated as a very large amount.
    const std::vector<Case> cases{{2.5, 2},
                                  {3.5, 4},
                                  {-2.5, -2},
                                  {-3.5, -4},
                                  {0.5, 0},
                                  {1'249.5, 1'250},
                                  {2.4999, 2},
                                  {2.5001, 3},
                                  {-0.4, 0},
                                  {1e12, kLargest},
                                  {-1e12, kSmallest},
                                  {std::nan(""), 0},
                                  {std::numeric_limits<double>::infinity(), 0}};
    for (const Case& each : cases) {
        EXPECT_EQ(RoundMoney(each.amount), each.whole) << each.amount;
    }
}

} // namespace

} // namespace sitework
