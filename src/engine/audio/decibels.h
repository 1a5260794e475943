/// Levels in decibels.
#pragma once

#include <cmath>

namespace sitework::engine {

/// At this level and below, a sound is off altogether.
inline constexpr float kSilentDecibels = -80.0f;

inline float DecibelsToGain(float decibels) {
    return decibels <= kSilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

} // namespace sitework::engine
