/// What the career reads of the finance period clock: the running period and how far it has gone.
#pragma once

#include <cstdint>
#include <functional>

namespace sitework {

struct FinancePeriodReading {
    /// Seconds of game time in the running period.
    float elapsed = 0.0f;
    /// Number of the running period, 1 for the first; 0 before the clock has started.
    std::uint32_t counter = 0;
    /// Seconds.
    float length = 3600.0f;
    /// The length chosen for the next period; 0 keeps the current one.
    float pendingLength = 0.0f;
};

/// The economy's clock gives its readings here while it runs; without it the readings are those of a clock that has
/// not started. Main thread only.
class FinanceClock {
public:
    using Source = std::function<FinancePeriodReading()>;

    static void SetSource(Source source);
    static bool IsRunning();
    static FinancePeriodReading Read();
};

} // namespace sitework
