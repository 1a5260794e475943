/// Rotation comparisons and normalisation for machine, cargo and effect code.
#pragma once

#include "engine_api/math/quaternion.h"

namespace sitework::QuaternionUtil {

/// The angle between two rotations in degrees, 2 acos(|a . b|), without the engine's snap of near rotations to 0.
inline float AngleBetween(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Abs(Quaternion::Dot(a, b));
    return 2.0f * std::acos(dot < 1.0f ? dot : 1.0f) * Mathf::kRad2Deg;
}

/// Whether the rotations differ by less than `maxDegrees`; q and -q are the same rotation.
inline bool ApproximatelyEqual(const Quaternion& a, const Quaternion& b, float maxDegrees) {
    return AngleBetween(a, b) < maxDegrees;
}

/// Each component divided by the length. The zero quaternion, which has no direction, gives the identity.
inline Quaternion Normalize(const Quaternion& q) {
    const float sqrLength = Quaternion::Dot(q, q);
    if (sqrLength == 0.0f) {
        return Quaternion::Identity();
    }
    const float inverse = 1.0f / std::sqrt(sqrLength);
    return {q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse};
}

} // namespace sitework::QuaternionUtil
