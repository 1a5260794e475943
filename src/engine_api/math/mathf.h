/// Scalar maths in single precision, with the clamping and rounding rules that the whole game relies on.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace sitework::Mathf {

inline constexpr float kPi = 3.14159274f;
inline constexpr float kTwoPi = 2 * kPi;
inline constexpr float kHalfPi = kPi / 2;
inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// The smallest float above zero.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
/// `SmoothDamp` never takes less than this, in seconds.
inline constexpr float kMinSmoothTime = 0.0001f;

constexpr float Abs(float value) {
    return value < 0.0f ? -value : value;
}

/// Zero counts as positive.
constexpr float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

/// Unlike `std::clamp` this accepts `min > max`: the lower limit is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : (value > max ? max : value);
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

/// Where `value` lies from `a` (0) to `b` (1), clamped. The ends may be reversed; equal ends give 0.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

/// Like `Lerp`, but leaves and arrives at rest.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

constexpr float MoveTowards(float current, float target, float maxDelta) {
    return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

/// Equal to within a millionth of the larger magnitude.
constexpr bool Approximately(float a, float b) {
    const float relative = 1e-6f * (Abs(a) > Abs(b) ? Abs(a) : Abs(b));
    const float least = kEpsilon * 8.0f;
    return Abs(b - a) < (relative > least ? relative : least);
}

/// Halves go to the even neighbour.
inline float Round(float value) {
    return std::nearbyint(value);
}

/// Drops the fraction. What an `int` cannot hold, NaN included, gives the lowest `int`.
constexpr int TruncateToInt(float value) {
    constexpr float kLimit = 2147483648.0f;
    return value >= -kLimit && value < kLimit ? static_cast<int>(value) : std::numeric_limits<int>::min();
}

inline int RoundToInt(float value) {
    return TruncateToInt(Round(value));
}
inline int FloorToInt(float value) {
    return TruncateToInt(std::floor(value));
}
inline int CeilToInt(float value) {
    return TruncateToInt(std::ceil(value));
}

/// Wraps `t` into 0..length, also from below zero.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

/// Runs from 0 to `length` and back as `t` grows.
inline float PingPong(float t, float length) {
    return length - Abs(Repeat(t, length * 2.0f) - length);
}

/// The shortest turn from `current` to `target`, in -180..180 degrees.
inline float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta);

/// One step of a critically damped spring that reaches `target` in about `smoothTime` and never overshoots it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

/// Smooth noise in about 0..1, the same for the same point on every run.
float PerlinNoise(float x, float y);

} // namespace sitework::Mathf
