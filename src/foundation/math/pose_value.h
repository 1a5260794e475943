/// A position with a rotation: where a machine is placed, a transform's remembered pose, a rigid frame that carries
/// points between a local frame and the world.
#pragma once

#include "engine_api/math/quaternion.h"

namespace sitework {

class Transform;

struct PoseValue {
    /// How far apart, in metres, two poses may stand and still count as near.
    static constexpr float kNearDistance = 0.01f;
    /// How far apart, in degrees, two poses may be turned and still count as near.
    static constexpr float kNearDegrees = 1.0f;

    Vector3 position;
    Quaternion rotation;

    static constexpr PoseValue Identity() { return {}; }
    /// The transform's world pose.
    static PoseValue FromTransform(const Transform& transform);
    void SetFromTransform(const Transform& transform) { *this = FromTransform(transform); }

    /// A placement search answers a zero position for "no pose found"; the rotation is not looked at.
    constexpr bool IsZero() const { return position == Vector3::Zero(); }

    /// Turned by less than `kNearDegrees` and within `kNearDistance` of the other.
    bool IsNear(const Vector3& otherPosition, const Quaternion& otherRotation) const;
    bool IsNear(const PoseValue& other) const { return IsNear(other.position, other.rotation); }
    bool IsNear(const Transform& transform) const;

    constexpr Vector3 TransformPoint(const Vector3& point) const { return position + rotation * point; }
    constexpr Vector3 InverseTransformPoint(const Vector3& point) const {
        return Quaternion::Inverse(rotation) * (point - position);
    }
    constexpr Vector3 TransformDirection(const Vector3& direction) const { return rotation * direction; }

    /// Approximate, as the engine compares vectors and rotations; the rotations only once the positions agree.
    friend constexpr bool operator==(const PoseValue& a, const PoseValue& b) {
        return a.position == b.position && a.rotation == b.rotation;
    }
};

} // namespace sitework
