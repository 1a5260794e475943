/// A flap that the game drives to one of two rotations, closed or open, on a soft angular drive: a dispenser's
/// chute, a hatch.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/core/machine_component.h"

namespace sitework {

class ConfigurableJoint;

class TwoPositionHinge final : public MachineComponent {
public:
    static constexpr int kClosed = 0;
    static constexpr int kOpen = 1;

    /// The joint's two target rotations.
    Quaternion closedRotation;
    Quaternion openRotation;
    Ref<ConfigurableJoint> joint;
    bool setCentreOfMass = false;
    Vector3 centreOfMass;
    float driveSpring = 10;
    float driveDamper = 0.5f;
    float driveMaxForce = 20;
    /// Text of the action that switches it.
    int displayId = 503;
    bool useLimits = false;
    float lowLimitAngle = 0;
    float highLimitAngle = 0;

    void OnInitialize() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    void SetPosition(int index);
    void Close() { SetPosition(kClosed); }
    void Toggle() { SetPosition(positionIndex != kClosed ? kClosed : kOpen); }
    int GetPositionIndex() const { return positionIndex; }
    int GetDisplayId() const { return displayId; }

    static void DescribeFields(FieldTable<TwoPositionHinge>& fields);

private:
    int positionIndex = kClosed;
};

} // namespace sitework
