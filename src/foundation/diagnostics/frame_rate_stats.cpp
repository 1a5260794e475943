// The frame rate of the last seconds, as the developer overlay shows it: current, lowest, highest and average rate and
// a level that says when the game runs slow.
#include "foundation/diagnostics/frame_rate_stats.h"

#include <cmath>
#include <numeric>

namespace sitework {

void FrameRateStats::Update() {
    lastRate = currentRate;
    if (currentRate != 0) {
        const FrameRateLevel now = currentRate <= criticalThreshold ? FrameRateLevel::Critical
                                   : currentRate < lowThreshold     ? FrameRateLevel::Low
                                                                    : FrameRateLevel::Good;
        if (now != level) {
            level = now;
            if (levelChanged) {
                levelChanged(level);
            }
        }
        if (lastRate < lowestRate) {
            lowestRate = lastRate;
        } else if (lastRate > highestRate) {
            highestRate = lastRate;
        }
    }
    // No frame measured has no length either.
    millisecondsPerFrame = currentRate != 0 ? static_cast<int>(1000.0f / static_cast<float>(currentRate)) : 0;
    samples[nextSample % kSampleCount] = lastRate;
    ++nextSample;
    const int sum = std::accumulate(samples.begin(), samples.end(), 0);
    averageRate = static_cast<int>(std::nearbyint(static_cast<float>(sum) / static_cast<float>(kSampleCount)));
}

} // namespace sitework
