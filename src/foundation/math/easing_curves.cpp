// Easing curves: plain functions from [0, 1] to [0, 1] that shape a tween's progress, one by one and through a table
// that callers index by number.
#include "foundation/math/easing_curves.h"

#include "engine_api/math/mathf.h"

#include <cmath>

namespace sitework::EasingCurves {

namespace {

/// 1 for odd powers and -1 for even ones.
double PowerSign(int power) {
    return power % 2 == 0 ? -1.0 : 1.0;
}

} // namespace

float PowerIn(int power, float t) {
    return static_cast<float>(std::pow(static_cast<double>(t), power));
}

float PowerOut(int power, float t) {
    const double s = PowerSign(power);
    return static_cast<float>(s * (s + std::pow(static_cast<double>(t - 1.0f), power)));
}

float PowerInOut(int power, float t) {
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return static_cast<float>(0.5 * std::pow(static_cast<double>(u), power));
    }
    const double s = PowerSign(power);
    return static_cast<float>(s * 0.5 * (std::pow(static_cast<double>(u - 2.0f), power) + 2.0 * s));
}

float Linear(float t) {
    return t;
}

float QuadIn(float t) {
    return PowerIn(2, t);
}
float QuadOut(float t) {
    return PowerOut(2, t);
}
float QuadInOut(float t) {
    return PowerInOut(2, t);
}
float CubicIn(float t) {
    return PowerIn(3, t);
}
float CubicOut(float t) {
    return PowerOut(3, t);
}
float CubicInOut(float t) {
    return PowerInOut(3, t);
}
float QuartIn(float t) {
    return PowerIn(4, t);
}
float QuartOut(float t) {
    return PowerOut(4, t);
}
float QuartInOut(float t) {
    return PowerInOut(4, t);
}
float QuintIn(float t) {
    return PowerIn(5, t);
}
float QuintOut(float t) {
    return PowerOut(5, t);
}
float QuintInOut(float t) {
    return PowerInOut(5, t);
}

// The sines' angles are formed in single precision, the sines in double.
float SineIn(float t) {
    const float angle = t * Mathf::kHalfPi - Mathf::kHalfPi;
    return static_cast<float>(std::sin(static_cast<double>(angle)) + 1.0);
}

float SineOut(float t) {
    const float angle = t * Mathf::kHalfPi;
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

float SineInOut(float t) {
    const float angle = t * Mathf::kPi - Mathf::kHalfPi;
    return static_cast<float>(0.5 * (std::sin(static_cast<double>(angle)) + 1.0));
}

} // namespace sitework::EasingCurves
