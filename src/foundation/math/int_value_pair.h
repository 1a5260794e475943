/// Two integers set together, such as the traffic code's preset pairs.
#pragma once

#include <cstdint>

namespace sitework {

struct IntValuePair {
    std::int32_t first = 0;
    std::int32_t second = 0;

    friend constexpr bool operator==(const IntValuePair&, const IntValuePair&) = default;
};

} // namespace sitework
