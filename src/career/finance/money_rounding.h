/// Whole money from a computed amount: the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace sitework {

inline std::int32_t RoundMoney(double amount) {
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (!std::isfinite(amount)) {
        return 0;
    }
    // The default rounding mode rounds halves to even.
    const double rounded = std::nearbyint(amount);
    if (rounded >= kLimit) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded <= -kLimit - 1.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

} // namespace sitework
