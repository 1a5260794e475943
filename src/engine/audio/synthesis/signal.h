/// The small building blocks of synthesis: noise, decay and a filter.
#pragma once

#include "engine/audio/synthesis/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sitework::engine {

/// One channel of sound, about -1 to 1.
using Signal = std::vector<float>;

inline constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;

inline float SemitonesToRatio(float semitones) {
    return std::exp2(semitones / 12);
}

/// The factor that, applied every `interval`, takes a level down by 60 dB in `decay`. No decay gives 1.
inline float DecayFactor(float decay, float interval) {
    return decay > 0 ? std::pow(0.001f, interval / decay) : 1.0f;
}

/// White noise from a seed, so that a recipe always gives the same samples.
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint32_t seed) : state(seed * 0x9E3779B97F4A7C15u) {}

    /// -1 to 1.
    float Next() {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<float>(static_cast<std::int32_t>(state >> 32)) * 0x1p-31f;
    }

private:
    std::uint64_t state;
};

/// A two-pole state-variable filter, stable however fast its cutoff moves.
class Filter {
public:
    Filter(FilterType type, float resonance) : type(type), damping(1 / resonance) {}

    /// `cutoff` is a share of the sample rate.
    void Tune(float cutoff) {
        constexpr float kHighestCutoff = 0.49f;
        slope = std::tan(std::numbers::pi_v<float> * std::min(cutoff, kHighestCutoff));
        scale = 1 / (1 + slope * (slope + damping));
    }

    float Process(float input) {
        const float band = scale * (bandState + slope * (input - lowState));
        const float low = lowState + slope * band;
        bandState = 2 * band - bandState;
        lowState = 2 * low - lowState;
        switch (type) {
        case FilterType::Low: return low;
        case FilterType::Band: return damping * band;
        case FilterType::High: return input - damping * band - low;
        }
        return input;
    }

private:
    FilterType type;
    float damping;
    float slope = 0;
    float scale = 1;
    float bandState = 0;
    float lowState = 0;
};

} // namespace sitework::engine
