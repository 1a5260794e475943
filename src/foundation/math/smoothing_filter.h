/// An exponential smoothing of samples, such as the device tilt, that starts from its first sample.
#pragma once

#include <cmath>

namespace sitework {

class SmoothingFilter {
public:
    /// The value while no sample has come. A real value of exactly this restarts the filter at the next sample.
    static constexpr float kUnset = -999.0f;

    /// `timeConstant` in seconds: after that long, a step in the samples is 63 % followed.
    explicit SmoothingFilter(float timeConstant) : timeConstant(timeConstant) {}

    float Value() const { return value; }

    float Update(float deltaTime, float sample) {
        if (value == kUnset) {
            value = sample;
        } else {
            const float keep = std::exp(-deltaTime / timeConstant);
            value = keep * value + (1.0f - keep) * sample;
        }
        return value;
    }

private:
    float value = kUnset;
    float timeConstant;
};

} // namespace sitework
