// The maths that place and fade a light halo on the screen, from the light's viewport point (x and y 0 to 1 across the
// screen, z its depth).
#include "world/halos/halo_geometry.h"

#include "engine_api/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace sitework::HaloGeometry {

namespace {
/// How far a coordinate lies outside 0..1, measured from the nearer side.
float Overshoot(float value) {
    if (value > 0 && value < 1) {
        return 0;
    }
    return value <= 0.5f ? std::abs(value) : value - 1.0f;
}

/// The share of the edge band on one axis: 0 in the inner interval.
float BandShare(float value, float range, float bias) {
    if (value > bias + range && value < 1.0f - bias - range) {
        return 0;
    }
    const float distance = value <= 0.5f ? std::abs(value - bias - range) : value - 1.0f + bias + range;
    return distance * 0.5f / range;
}
} // namespace

float AngleThreshold(float maxAngle) {
    return Mathf::Lerp(1.0f, -1.0f, Mathf::InverseLerp(0.0f, 360.0f, maxAngle));
}

bool IsOnScreen(const Vector3& v, float margin) {
    return v.z > 0 && v.x + margin > 0 && v.x - margin < 1 && v.y + margin > 0 && v.y - margin < 1;
}

float BorderFade(const Vector3& v, float margin) {
    if (v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) {
        return 1;
    }
    return Mathf::Clamp01(1.0f - std::max(Overshoot(v.x), Overshoot(v.y)) / margin);
}

float CentreFactor(const Vector3& v, float range) {
    if (range <= 0 || v.x <= 0.5f - range || v.x >= 0.5f + range || v.y <= 0.5f - range || v.y >= 0.5f + range) {
        return 0;
    }
    return 1.0f - std::max(std::abs(v.x - 0.5f), std::abs(v.y - 0.5f)) / range;
}

float EdgeBandPosition(const Vector3& v, float range, float bias) {
    const float inner = bias + range;
    const bool insideInner = v.x > inner && v.x < 1.0f - inner && v.y > inner && v.y < 1.0f - inner;
    const bool insideOuter =
        v.x + range > bias && v.x - range < 1.0f - bias && v.y + range > bias && v.y - range < 1.0f - bias;
    if (!insideOuter || insideInner) {
        return 0;
    }
    return std::max(BandShare(v.x, range, bias), BandShare(v.y, range, bias));
}

std::array<Vector3, 4> QuadCorners(const Vector3& centre, float sx, float sy, float degrees) {
    const float angle = degrees * 0.0174533f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {
        centre + Vector3{c * sx - s * sy, s * sx + c * sy, 0},
        centre + Vector3{c * sx + s * sy, s * sx - c * sy, 0},
        centre + Vector3{-c * sx - s * sy, c * sy - s * sx, 0},
        centre + Vector3{s * sy - c * sx, -c * sy - s * sx, 0},
    };
}

Color32 ToBytes(const Color& color) {
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(Mathf::Clamp01(channel) * 255.0f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

} // namespace sitework::HaloGeometry
