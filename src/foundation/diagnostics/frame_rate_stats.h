/// The frame rate of the last seconds, as the developer overlay shows it: current, lowest, highest and average rate
/// and a level that says when the game runs slow.
#pragma once

#include "engine_api/objects/delegate.h"

#include <array>
#include <cstdint>
#include <limits>

namespace sitework {

enum class FrameRateLevel : std::uint8_t { Good = 0, Low = 1, Critical = 2 };

class FrameRateStats {
public:
    static constexpr std::size_t kSampleCount = 60;

    int currentRate = 0;
    /// 0 when no frame was measured.
    int millisecondsPerFrame = 0;
    int lowestRate = std::numeric_limits<int>::max();
    int highestRate = 0;
    int lastRate = 0;
    int averageRate = 0;
    /// Rates below this are low.
    int lowThreshold = 25;
    /// Rates at or below this are critical.
    int criticalThreshold = 15;
    FrameRateLevel level = FrameRateLevel::Good;
    std::array<int, kSampleCount> samples{};
    std::size_t nextSample = 0;
    /// Told of each change of level.
    Delegate<void(FrameRateLevel)> levelChanged;

    /// Takes `currentRate`, set by the sampler, into the figures.
    void Update();
};

} // namespace sitework
