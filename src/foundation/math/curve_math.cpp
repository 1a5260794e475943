// Shaping curves that interpolate straight from a start to an end value (clamping their parameter where said), Gaussian
// bells, staggered progress for animating a row of items, and polar, spherical and cylindrical coordinates.
#include "foundation/math/curve_math.h"

#include "engine_api/math/animation_curve.h"
#include "engine_api/math/mathf.h"
#include "foundation/math/math_ex.h"
#include "foundation/math/math_util.h"

#include <cmath>

namespace sitework::CurveMath {

namespace {

constexpr float kThreeHalvesPi = 4.712389f;
constexpr float kOneThird = 0.33333334f;

/// The angle of (x, z) in [0, 2 pi), from +x towards +z.
float Azimuth(float x, float z) {
    // For x > 0 the arctangent lies within a quarter turn either side of +x, so a negative z needs
    // a full turn added: (1, -1) gives -pi/4, which becomes 7 pi/4.
    if (x > 0.0f) {
        const float angle = std::atan(z / x);
        return z >= 0.0f ? angle : angle + Mathf::kTwoPi;
    }
    // The quotient z / x is the same for opposite points, so half a turn is added on this side:
    // (-1, 1) gives -pi/4 + pi = 3 pi/4.
    if (x < 0.0f) {
        return std::atan(z / x) + Mathf::kPi;
    }
    // With x = 0 there is no quotient to take, so the angle follows from the sign of z alone; the
    // origin gets 0.
    return z > 0.0f ? Mathf::kHalfPi : (z < 0.0f ? kThreeHalvesPi : 0.0f);
}

// Spreads the starts evenly over 1 - window. With three items and a window of 0.5 they start at 0,
// 0.25 and 0.5, so at t = 0.5 the middle item stands at (0.5 - 0.25) / 0.5 = 0.5. The window must
// not be 0.
float StaggeredRaw(int index, int count, float t, float window) {
    const float start = (1.0f - window) * static_cast<float>(index) / static_cast<float>(count - 1);
    return (t - start) / window;
}

} // namespace

float Square(float x) {
    return x * x;
}

float Sqrt(float x) {
    return std::sqrt(x);
}

float Cube(float x) {
    return x * x * x;
}

float Cbrt(float x) {
    return std::pow(x, kOneThird);
}

float Quadratic(float x, float a, float b, float c) {
    return a * x * x + b * x + c;
}

float SmoothStep01(float t) {
    return MathUtil::SmoothStep01(t);
}

float StaggeredProgress(int index, int count, float t, float window) {
    return Mathf::Clamp01(StaggeredRaw(index, count, t, window));
}

// Clamps before smoothing because the cubic turns back outside 0..1: at 2 it would give 4 * (3 -
// 4) = -4.
float StaggeredSmoothProgress(int index, int count, float t, float window) {
    return MathUtil::SmoothStep01(StaggeredProgress(index, count, t, window));
}

// One `width` away from the mean the value is amplitude * exp(-0.5), about 0.61 of the peak.
float Gaussian(float x, float amplitude, float mean, float width) {
    return amplitude * std::exp((x - mean) * (x - mean) / (-2.0f * width * width));
}

// `b` tilts the bell against the axes. It falls off in every direction only while a > 0 and a * c
// > b * b.
float Gaussian2D(Vector2 point, Vector2 center, float amplitude, float a, float b, float c) {
    const float dx = point.x - center.x;
    const float dy = point.y - center.y;
    return amplitude * std::exp(-(a * dx * dx + 2.0f * b * dx * dy + c * dy * dy));
}

float Lerp(float a, float b, float t) {
    return Mathf::Lerp(a, b, t);
}

float LerpUnclamped(float a, float b, float t) {
    return Mathf::LerpUnclamped(a, b, t);
}

float Hermite(float a, float b, float t) {
    return MathEx::SmoothStep(a, b, t);
}

float Sinerp(float a, float b, float t) {
    return a + (b - a) * std::sin(Mathf::Clamp01(t) * Mathf::kHalfPi);
}

float Coserp(float a, float b, float t) {
    return a + (b - a) * (1.0f - std::cos(Mathf::Clamp01(t) * Mathf::kHalfPi));
}

float Spring(float a, float b, float t) {
    // The clamp also keeps 1 - c from going negative, for which the fractional power below would
    // be NaN.
    const float c = Mathf::Clamp01(t);
    // The sine swings faster as c grows while the power term fades it out. At c = 0.5 the result
    // is about 1.05, already past the end; at c = 1 the power is 0 and exactly 1 remains.
    const float v = (std::sin(c * Mathf::kPi * (2.5f * c * c * c + 0.2f)) * std::pow(1.0f - c, 2.2f) + c) *
                    (1.0f + 1.2f * (1.0f - c));
    return a + (b - a) * v;
}

// Only the parameter is clamped: a curve that leaves 0..1 carries the result outside a..b.
float CurveLerp(const AnimationCurve& curve, float a, float b, float t) {
    return a + (b - a) * curve.Evaluate(Mathf::Clamp01(t));
}

// An empty `f` throws std::bad_function_call.
float FunctionLerp(const std::function<float(float)>& f, float a, float b, float t) {
    const float v = f(Mathf::Clamp01(t));
    return v * b + (1.0f - v) * a;
}

float InverseSqrt(float x) {
    return x == 0.0f ? 0.0f : 1.0f / std::sqrt(x);
}

bool Approximately(float a, float b, float tolerance) {
    return Mathf::Abs(a - b) < tolerance;
}

bool AbsLessThan(float a, float limit) {
    return Mathf::Abs(a) < limit;
}

Vector2 CartesianToPolar(float x, float y) {
    return {std::sqrt(x * x + y * y), Azimuth(x, y)};
}

Vector2 PolarToCartesian(float radius, float angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 CartesianToSpherical(float x, float y, float z) {
    const float radius = std::sqrt(x * x + y * y + z * z);
    // The origin has no direction, and y / radius would be 0 / 0.
    if (radius == 0.0f) {
        return {};
    }
    return {radius, Azimuth(x, z), std::acos(y / radius)};
}

Vector3 SphericalToCartesian(float radius, float azimuth, float polar) {
    return {radius * std::sin(polar) * std::cos(azimuth), radius * std::cos(polar),
            radius * std::sin(polar) * std::sin(azimuth)};
}

// Height comes last although it is the y coordinate: (3, 7, 4) gives (5, about 0.93, 7), the order
// in which CylindricalToCartesian takes its arguments.
Vector3 CartesianToCylindrical(float x, float y, float z) {
    return {std::sqrt(x * x + z * z), Azimuth(x, z), y};
}

Vector3 CylindricalToCartesian(float distance, float azimuth, float height) {
    return {distance * std::cos(azimuth), height, distance * std::sin(azimuth)};
}

} // namespace sitework::CurveMath
