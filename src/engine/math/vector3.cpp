// A point or direction in space: x right, y up, z forward.
#include "engine_api/math/vector3.h"

#include "engine_api/math/quaternion.h"

#include <algorithm>

namespace sitework {

namespace {

/// The direction of `from`, turned by `degrees` in the plane that it shares with `to`.
Vector3 TurnedTowards(Vector3 from, Vector3 to, float degrees) {
    const Vector3 direction = from.Normalized();
    const Vector3 axis = Vector3::Cross(direction, to.Normalized());
    // Parallel or opposite directions share no single plane, and AngleAxis would turn nothing
    // about a zero axis, so any perpendicular stands in. The result has unit length, and the
    // callers scale it.
    return Quaternion::AngleAxis(degrees, axis == Vector3::Zero() ? Vector3::AnyPerpendicular(from) : axis) * direction;
}

} // namespace

Vector3 Vector3::AnyPerpendicular(Vector3 v) {
    const Vector3 level = Cross(Up(), v.Normalized()).Normalized();
    // The cross product vanishes for a vertical or zero vector, for which Right serves.
    return level == Zero() ? Right() : level;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    constexpr float kLeastLengthProduct = 1e-15f;
    const float lengths = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (lengths < kLeastLengthProduct) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1 or -1, where the arc cosine is not a number.
    return std::acos(Mathf::Clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * Mathf::kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return v.SqrMagnitude() > maxLength * maxLength ? v / v.Magnitude() * maxLength : v;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 way = target - current;
    const float distance = way.Magnitude();
    // A step that would reach the target returns it exactly. A negative step moves away, so zero
    // distance needs its own test: it has no direction to divide out.
    return distance <= maxDistance || distance == 0.0f ? target : current + way / distance * maxDistance;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    // A zero vector has no direction to turn from or to, and equal directions need no turn, so
    // these cases blend in a straight line.
    if (a == Zero() || b == Zero() || a.Normalized() == b.Normalized()) {
        return Lerp(a, b, t);
    }
    // Direction and length are blended apart: halfway between vectors of length 2 and 4 that stand
    // 90 degrees apart lies one of length 3, turned by 45.
    return TurnedTowards(a, b, Angle(a, b) * Mathf::Clamp01(t)) * Mathf::Lerp(a.Magnitude(), b.Magnitude(), t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthChange) {
    if (current == Zero() || target == Zero()) {
        return MoveTowards(current, target, maxLengthChange);
    }
    // The limit comes in radians but Angle in degrees. The smaller of the two stops the turn at
    // the target's direction.
    const float degrees = std::min(maxRadians * Mathf::kRad2Deg, Angle(current, target));
    return TurnedTowards(current, target, degrees) *
           Mathf::MoveTowards(current.Magnitude(), target.Magnitude(), maxLengthChange);
}

// Follows the target like a critically damped spring. The velocity is both read and written, so
// the caller must keep it from one call to the next.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    smoothTime = std::max(smoothTime, Mathf::kMinSmoothTime);
    const float frequency = 2.0f / smoothTime;
    const float x = frequency * deltaTime;
    // A polynomial fit of exp(-x).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Limiting the lag limits the speed: a distant target is replaced by a nearer point, current -
    // offset, on the way to it.
    const Vector3 offset = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 push = (velocity + offset * frequency) * deltaTime;
    velocity = (velocity - push * frequency) * decay;
    const Vector3 result = (current - offset) + (offset + push) * decay;

    // Positive when the result lies beyond the target as seen from the start. It is then cut back
    // to the target, and the velocity cleared so that the next call does not carry on past it.
    if (Dot(target - current, result - target) > 0.0f) {
        velocity = Zero();
        return target;
    }
    return result;
}

} // namespace sitework
