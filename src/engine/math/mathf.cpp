// Scalar maths in single precision, with the clamping and rounding rules that the whole game relies on.
#include "engine_api/math/mathf.h"

#include "engine_api/math/vector3.h"

#include <cstdint>

namespace sitework::Mathf {

namespace {

/// The slope of the noise at a lattice point, applied to the offset from that point.
float LatticeSlope(std::uint32_t column, std::uint32_t row, float dx, float dy) {
    constexpr float kDiagonal = 0.70710678f;
    static constexpr Vector2 kDirections[] = {{1, 0},
                                              {-1, 0},
                                              {0, 1},
                                              {0, -1},
                                              {kDiagonal, kDiagonal},
                                              {-kDiagonal, kDiagonal},
                                              {kDiagonal, -kDiagonal},
                                              {-kDiagonal, -kDiagonal}};
    std::uint32_t hash = column * 0x9E3779B1u ^ row * 0x85EBCA77u;
    hash = (hash ^ hash >> 15) * 0xC2B2AE3Du;
    return Vector2::Dot(kDirections[hash >> 29], {dx, dy});
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    return Abs(delta) < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    Vector3 velocityAlongX{velocity};
    const Vector3 result = Vector3::SmoothDamp({current}, {target}, velocityAlongX, smoothTime, maxSpeed, deltaTime);
    velocity = velocityAlongX.x;
    return result.x;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

float PerlinNoise(float x, float y) {
    // Unit slopes reach at most half the square root of two either way.
    constexpr float kAmplitude = 0.70710678f;
    const auto column = static_cast<std::uint32_t>(FloorToInt(x));
    const auto row = static_cast<std::uint32_t>(FloorToInt(y));
    const float dx = x - std::floor(x);
    const float dy = y - std::floor(y);
    const auto alongRow = [&](std::uint32_t at, float offset) {
        return Lerp(LatticeSlope(column, at, dx, offset), LatticeSlope(column + 1, at, dx - 1.0f, offset), Fade(dx));
    };
    return 0.5f + kAmplitude * Lerp(alongRow(row, dy), alongRow(row + 1, dy - 1.0f), Fade(dy));
}

} // namespace sitework::Mathf
