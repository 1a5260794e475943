// A rotation.
#include "engine_api/math/quaternion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sitework {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

Quaternion AboutUnitAxis(float degrees, Vector3 axis) {
    const double half = degrees * kRadiansPerDegree * 0.5;
    if (half == 0.0) {
        // The sine of a zero is that zero, of its sign, and its cosine one: the turns of no angle that a wheel's pose
        // asks for every frame cost no sine.
        const Vector3 v = axis * static_cast<float>(half);
        return {v.x, v.y, v.z, 1.0f};
    }
    const Vector3 v = axis * static_cast<float>(std::sin(half));
    return {v.x, v.y, v.z, static_cast<float>(std::cos(half))};
}

/// Whether a rotation times the turn of a positive zero degrees (zeros of the positive sign, w one), on either side,
/// gives it back bit for bit: so it does when each of its parts does as a value under a turn of nothing.
bool SurvivesTimesNoTurn(Quaternion q) {
    return SurvivesNoTurn(q.x) && SurvivesNoTurn(q.y) && SurvivesNoTurn(q.z) && SurvivesNoTurn(q.w);
}

Quaternion WeightedSum(Quaternion a, float weightA, Quaternion b, float weightB) {
    return {a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
            a.w * weightA + b.w * weightB};
}

/// Builds on the largest of the four components, where the division loses least.
Quaternion FromAxes(Vector3 x, Vector3 y, Vector3 z) {
    const float trace = x.x + y.y + z.z;
    if (trace > 0.0f) {
        return Quaternion{y.z - z.y, z.x - x.z, x.y - y.x, 1.0f + trace}.Normalized();
    }
    if (x.x >= y.y && x.x >= z.z) {
        return Quaternion{1.0f + x.x - y.y - z.z, x.y + y.x, z.x + x.z, y.z - z.y}.Normalized();
    }
    if (y.y >= z.z) {
        return Quaternion{x.y + y.x, 1.0f + y.y - x.x - z.z, y.z + z.y, z.x - x.z}.Normalized();
    }
    return Quaternion{z.x + x.z, y.z + z.y, 1.0f + z.z - x.x - y.y, x.y - y.x}.Normalized();
}

/// Rounding noise just below zero reads as 0, not as 360.
float ToPositiveDegrees(double radians) {
    constexpr double kNoise = 1e-4;
    const double degrees = radians / kRadiansPerDegree;
    return degrees < -kNoise ? static_cast<float>(degrees + 360.0) : std::max(0.0f, static_cast<float>(degrees));
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A turn of a positive zero degrees is (+0, +0, +0, 1), which leaves what it multiplies be: no heading, as of a
    // wheel that spins straight ahead, and no roll, as of every wheel.
    const Quaternion pitch = AboutUnitAxis(x, Vector3::Right());
    const Quaternion turned = std::bit_cast<std::uint32_t>(y) == 0 && SurvivesTimesNoTurn(pitch)
                                  ? pitch
                                  : AboutUnitAxis(y, Vector3::Up()) * pitch;
    if (std::bit_cast<std::uint32_t>(z) == 0 && SurvivesTimesNoTurn(turned)) {
        return turned;
    }
    return turned * AboutUnitAxis(z, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Magnitude();
    return length > 0.0f ? AboutUnitAxis(degrees, axis / length) : Identity();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = forward.Normalized();
    const Vector3 x = Vector3::Cross(up.Normalized(), z).Normalized();
    if (x == Vector3::Zero()) {
        return FromToRotation(Vector3::Forward(), z);
    }
    return FromAxes(x, Vector3::Cross(z, x), z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const Vector3 axis = Vector3::Cross(from, to);
    const float cosine = Vector3::Dot(from, to);
    if (cosine < 0.0f && axis == Vector3::Zero()) {
        return AboutUnitAxis(180.0f, Vector3::AnyPerpendicular(from));
    }
    return AngleAxis(std::atan2(axis.Magnitude(), cosine) * Mathf::kRad2Deg, axis);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = Mathf::Abs(Dot(a, b));
    return dot > kEqualityDot ? 0.0f : std::acos(dot) * 2.0f * Mathf::kRad2Deg;
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    return WeightedSum(a, 1.0f - t, b, t * Mathf::Sign(Dot(a, b))).Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Nearer than this the arc is as good as straight, and its sines too small to trust.
    constexpr float kStraightDot = 0.9995f;
    const float dot = Dot(a, b);
    if (Mathf::Abs(dot) > kStraightDot) {
        return LerpUnclamped(a, b, t);
    }
    const float arc = std::acos(Mathf::Abs(dot));
    return WeightedSum(a, std::sin(arc * (1.0f - t)), b, std::sin(arc * t) * Mathf::Sign(dot)).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    return angle == 0.0f || angle <= maxDegrees ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

Vector3 Quaternion::EulerAngles() const {
    // Looking straight up or down, yaw and roll are the same turn: all of it counts as yaw.
    constexpr double kVerticalSine = 1.0 - 1e-10;
    const double qx = x;
    const double qy = y;
    const double qz = z;
    const double qw = w;
    const double sqrLength = qx * qx + qy * qy + qz * qz + qw * qw;
    if (sqrLength == 0.0) {
        return Vector3::Zero();
    }
    const double s = 2.0 / sqrLength;
    const double pitchSine = std::clamp(s * (qw * qx - qy * qz), -1.0, 1.0);
    const float pitch = ToPositiveDegrees(std::asin(pitchSine));
    if (std::abs(pitchSine) > kVerticalSine) {
        return {pitch, ToPositiveDegrees(std::atan2(s * (qw * qy - qx * qz), 1.0 - s * (qy * qy + qz * qz))), 0.0f};
    }
    return {pitch, ToPositiveDegrees(std::atan2(s * (qx * qz + qw * qy), 1.0 - s * (qx * qx + qy * qy))),
            ToPositiveDegrees(std::atan2(s * (qx * qy + qw * qz), 1.0 - s * (qx * qx + qz * qz)))};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 0.0f ? Quaternion{x / length, y / length, z / length, w / length} : Identity();
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Vector3 v{x, y, z};
    const float length = v.Magnitude();
    degrees = 2.0f * std::atan2(length, w) * Mathf::kRad2Deg;
    axis = length > 0.0f ? v / length : Vector3::Right();
}

} // namespace sitework
