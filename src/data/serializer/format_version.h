/// The version of a stored document, against which records gate the fields that were added later.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <limits>

namespace sitework {

/// Versions order as the decimal number "major.minor" does, so 2.10 equals 2.1 and comes before 2.3.
///
///     if (reader.Version() > FormatVersion{1, 8}) { ... } // stored from 1.9 on
struct FormatVersion {
    std::int32_t major = 1;
    std::int32_t minor = 1;

    /// Passes every gate.
    static constexpr FormatVersion Newest() { return {std::numeric_limits<std::int32_t>::max(), 0}; }

    constexpr float Number() const {
        double fraction = std::max(minor, 0);
        while (fraction >= 1.0) {
            fraction /= 10.0;
        }
        return static_cast<float>(major + fraction);
    }

    constexpr bool operator==(const FormatVersion& other) const { return Number() == other.Number(); }
    constexpr std::partial_ordering operator<=>(const FormatVersion& other) const {
        return Number() <=> other.Number();
    }
};

} // namespace sitework
