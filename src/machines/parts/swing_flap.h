/// A hinged flap, such as a tailgate: held shut by a stiff drive while locked, swinging on a soft one while
/// unlocked. It unlocks when a watched jointed part rises past a position and locks when it comes back, and its
/// hinge freezes once a locked flap has swung back to rest. What runs out past an open flap can show as a stream.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/physics/joint_settings.h"
#include "machines/core/machine_component.h"

namespace sitework {

class Collider;
class ConfigurableJoint;
class JointedMachinePart;
class PourEffect;
class Transform;

class SwingFlap final : public MachineComponent {
public:
    bool lockAtStart = true;
    Ref<JointedMachinePart> watchedPart;
    /// Normalized position of the watched part above which the flap swings free.
    float unlockAbovePosition = 0;
    bool setCentreOfMass = false;
    Vector3 centreOfMass{0, -0.05f, 0};
    bool limitedSwing = true;
    // The swing's limits, degrees, and how they give.
    float lowLimit = 5;
    float highLimit = 85;
    float limitSpring = 100;
    float limitBounciness = 0;
    float limitDamper = 0.5f;
    float unlockedDamper = 0.5f;
    float lockedSpring = 10;
    float lockedDamper = 0.5f;
    float unlockedMaxForce = 1.0f;
    float lockedMaxForce = 20;
    float unlockedAngularDrag = 2.5f;
    float lockedAngularDrag = 0.05f;
    /// Degrees from rest within which a locked flap's hinge freezes.
    float snapAngle = 1.0f;
    bool lockWhenIdle = false;
    bool kickOnUnlock = false;
    /// World x of the push that an unlocking flap gets, an impulse.
    float kickForce = -0.5f;
    /// Optional stream of the load running out past the flap: it fades in as the flap opens and away as it shuts.
    Ref<PourEffect> stream;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    void SetLocked(bool lock, bool silent, bool noKick = false);
    void LockSilently() { SetLocked(true, true); }
    /// The player opens or shuts it by hand; the watched part no longer locks it until the next toggle.
    void Toggle();
    /// An unlocked flap may let loads through.
    void SetColliderSolid(bool solid);
    bool IsLocked() const { return locked; }

    static void DescribeFields(FieldTable<SwingFlap>& fields);

private:
    float AngleToConnected() const;

    Ref<ConfigurableJoint> joint;
    Ref<Rigidbody> body;
    JointDrive lockedDrive;
    JointDrive unlockedDrive;
    bool manualOpen = false;
    bool locked = false;
    Ref<Transform> connectedTransform;
    Ref<Collider> flapCollider;
    float restAngle = 0;
};

} // namespace sitework
