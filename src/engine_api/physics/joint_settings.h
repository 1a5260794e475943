/// What a joint allows and drives along each of its six axes.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/resources/enum_names.h"

#include <limits>

namespace sitework {

template <class T>
class FieldTable;

enum class ConfigurableJointMotion { Locked, Limited, Free };
SITEWORK_ENUM_NAMES(ConfigurableJointMotion, Locked, Limited, Free);

/// Whether rotation is driven by `angularXDrive` and `angularYZDrive`, or by `slerpDrive` alone.
enum class RotationDriveMode { XYAndZ, Slerp };
SITEWORK_ENUM_NAMES(RotationDriveMode, XYAndZ, Slerp);

/// Pulls with spring x position error + damper x velocity error (metres or radians), and is stable at any stiffness.
struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    /// A force, or a torque for an angular drive.
    float maximumForce = std::numeric_limits<float>::max();

    bool operator==(const JointDrive&) const = default;
    static void DescribeFields(FieldTable<JointDrive>& fields);
};

struct SoftJointLimit {
    /// Metres or degrees.
    float limit = 0.0f;
    float bounciness = 0.0f;

    bool operator==(const SoftJointLimit&) const = default;
    static void DescribeFields(FieldTable<SoftJointLimit>& fields);
};

/// A limit is rigid while its spring is 0.
struct SoftJointLimitSpring {
    float spring = 0.0f;
    float damper = 0.0f;

    bool operator==(const SoftJointLimitSpring&) const = default;
    static void DescribeFields(FieldTable<SoftJointLimitSpring>& fields);
};

/// A joint measures the connected body as seen from its own, so targets and limits run against the own body's motion:
/// moved by d along the axis it is at x = -d, and turned by a about the axis it is at the angle -a. Only
/// `targetAngularVelocity` runs with the own body.
struct JointSettings {
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;

    /// One distance between the anchors, over all the limited axes together.
    SoftJointLimit linearLimit;
    SoftJointLimitSpring linearLimitSpring;
    /// These two may lie beyond 180 degrees, and up to a turn apart.
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimitSpring angularXLimitSpring;
    /// To either side. About z a joint must stay short of 90 degrees.
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring angularYZLimitSpring;

    Vector3 targetPosition;
    Vector3 targetVelocity;
    JointDrive xDrive;
    JointDrive yDrive;
    JointDrive zDrive;

    Quaternion targetRotation;
    /// Radians a second.
    Vector3 targetAngularVelocity;
    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    JointDrive slerpDrive;

    static void DescribeFields(FieldTable<JointSettings>& fields);
};

} // namespace sitework
