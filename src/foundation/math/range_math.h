/// Linear remapping between ranges, unclamped.
#pragma once

namespace sitework::RangeMath {

/// Equal input ends give an infinity or NaN, as float division does.
constexpr float Remap(float value, float inMin, float inMax, float outMin, float outMax) {
    return (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
}

constexpr float Divide(float a, float b) {
    return a / b;
}

} // namespace sitework::RangeMath
