/// Names a machine as a carrier that others can be loaded onto, and the pose at which a carried machine is set down.
/// It also measures how fast the carrier moves, for the machines that follow it.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/component.h"
#include "engine_api/objects/ref.h"
#include "foundation/math/pose_value.h"

namespace sitework {

class Machine;

class CarrierHandle final : public Component {
public:
    Ref<Machine> carrier;
    /// The drop pose: the position of one transform and the rotation of the other; the handle's own when unset.
    Ref<Transform> dropPosition;
    Ref<Transform> dropRotation;

    static constexpr float kDefaultRadius = 20.0f;
    /// m: how close a follower comes.
    float radius = kDefaultRadius;

    PoseValue GetDropPose() const;

    /// Follow mode 2 tracks a point 15 m ahead of the carrier.
    static constexpr int kLeadMode = 2;
    /// The point followed this step; measures the carrier's speed over `step` seconds.
    Vector3 UpdatePosition(int mode, float step);
    /// Both speeds 0, both positions where the carrier is.
    void Reset();
    /// km/h, smoothed.
    float GetSpeed() const { return smoothedSpeed; }
    bool IsMoving() const;

    static void DescribeFields(FieldTable<CarrierHandle>& fields);

private:
    Transform& PositionTransform() const;

    Vector3 currentPosition;
    Vector3 lastPosition;
    float smoothedSpeed = 0.0f;
    float measuredSpeed = 0.0f;
};

} // namespace sitework
