/// One cubic Bezier curve between two transforms of a machine, such as a hydraulic hose between two parts of an arm.
/// Its end handles lie in the ends' own frames and swing between two settings as the parts that drive them move, so
/// the hose bends as the joint turns. The tube mesh samples it into a chain of poses and sweeps a ring along them.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/math/pose_value.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sitework {

class ISignedDriver;
class JointedMachinePart;
class Transform;
template <class T>
class FieldTable;

class HoseCurve {
public:
    /// Poses that `Sample` gives; 1 or less counts as 2.
    std::int32_t sampleCount = 8;
    Ref<Transform> startTransform;
    Ref<JointedMachinePart> startDriver;
    /// When set, drives both handles in place of the two drivers: its value from minus to plus its maximum.
    Ref<ISignedDriver> sharedDriver;
    /// The start handle at driver position 0 and 1, in the start's frame.
    Vector3 startTangentMin{0, 0, 1};
    Vector3 startTangentMax{0, 0, 1};
    Ref<Transform> endTransform;
    Ref<JointedMachinePart> endDriver;
    /// The end handle at driver position 0 and 1, in the end's frame.
    Vector3 endTangentMin{0, 0, 0.1f};
    Vector3 endTangentMax{0, 0, 0.1f};

    std::array<Vector3, 4> controlPoints{};
    /// The poses turn their up away from this axis.
    Vector3 referenceAxis;

    /// The drivers' positions, 0 to 1, for the start and the end handle.
    float StartDriverPosition() const;
    float EndDriverPosition() const;

    /// The control points in the start transform's frame.
    void UpdateLocal();
    /// The control points in world space.
    void UpdateWorld();
    /// Carries every control point into the pose's frame.
    void TransformBy(const PoseValue& pose);

    void SetParameter(float t);
    Vector3 Evaluate() const;
    /// The derivative at the parameter, divided by 3.
    Vector3 Tangent() const;
    /// Looking along the tangent, its up turned from the reference axis.
    Quaternion Orientation(const Vector3& point) const;
    Vector3 ReferenceCross(const Vector3& v) const { return Vector3::Cross(referenceAxis, v); }
    static Vector3 TripleCross(const Vector3& d, const Vector3& v) { return Vector3::Cross(d, Vector3::Cross(v, d)); }

    /// `sampleCount` poses from t = 0 to 1 in equal steps.
    std::vector<PoseValue> Sample();
    /// Fills `poses`, which must hold `sampleCount` entries, without allocating.
    void SampleInto(std::vector<PoseValue>& poses);

    /// Lines from pose to pose, the poses taken from `frame`'s space into the world.
    static void DrawGizmo(const Transform& frame, const std::vector<PoseValue>& poses);

    static void DescribeFields(FieldTable<HoseCurve>& fields);

private:
    void ControlHandles(Vector3& startHandle, Vector3& endHandle) const;

    float t = 0;
};

} // namespace sitework
