/// A boom, stick, bucket, slew or leg: a machine part on its own body, hung on a configurable joint from the machine
/// body or from another jointed part, and driven by the player along its one free axis. Its travel reads everywhere
/// as a normalized position, 0 at the lower limit and 1 at the upper.
///
/// While input moves it, the joint runs a soft velocity drive whose target pose follows the body; when the input
/// stops, the velocity brakes to zero and a stiff position drive holds the pose reached, so that switching never
/// kicks. A rotary part measures its angle signed about the joint axis, so a range beyond a half turn reads right.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/physics/kind_handler.h"
#include "machines/controls/control_group.h"
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_state_check_part.h"
#include "machines/core/machine_component.h"
#include "machines/joints/joint_part_drive.h"
#include "machines/joints/joint_part_hints.h"
#include "machines/joints/joint_support_group.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class ConfigurableJoint;
class IPartCondition;
class MachineSoundLink;
class MeshFilter;
class Transform;

class JointedMachinePart final : public MachineComponent,
                                 public IJointedPart,
                                 public IStateCheckPart,
                                 public ICollisionKindOwner {
public:
    enum class MotionKind { Rotary = 0, Linear = 1 };
    enum class DriveMode { Position = 0, Velocity = 1, Unapplied = 2 };
    /// Where a named position lies: at the upper limit, the lower limit, or a custom position.
    enum class PositionMode { Upper = 0, Lower = 1, Custom = 2 };
    static constexpr int kNeverToggled = 99;
    static constexpr int kAtWork = 0;
    static constexpr int kAtRest = 1;
    static constexpr float kNoTarget = -1;
    // The hold drive: stiff enough that no load moves it.
    static constexpr float kHoldDamper = 1.0f;
    static constexpr float kHoldMaxForce = 9999999;

    using ArrivalCallback = std::function<void()>;

    JointedMachinePart();
    ~JointedMachinePart() override;

    // Joint, body and input.
    Ref<ConfigurableJoint> joint;
    Ref<Rigidbody> body;
    bool canMove = true;
    std::string axisName;
    std::string alternateAxisName;
    bool invertInLayout1 = false;
    bool invertInLayout2 = false;
    bool invertAxis = false;
    /// Icon set of the on-screen control bound to the axis; the machine's control layout reads it.
    ControlIcons controlIcons = ControlIcons::None;
    bool setUpBodyInertia = true;
    Vector3 centerOfMass;
    /// The axes of a joint that the part makes for itself when it is attached to a body.
    Vector3 jointAxis{1, 0, 0};
    Vector3 jointSecondaryAxis{0, 1, 0};
    MotionKind motionKind = MotionKind::Rotary;
    /// Degrees for a rotary part, metres for a linear one; both 0: an endless rotary part.
    float minLimit = 0;
    float maxLimit = 0;
    float positionSpring = 1e9f;
    float velocityDamper = 9999;
    float velocityMaxForce = 99;

    // Motion: target velocity of the joint (radians or metres a second) and its change per second.
    float acceleration = 1.0f;
    float counterAcceleration = 3.0f;
    float maxSpeed = 3.0f;
    /// Share of the travel before each end over which the speed falls, and by how much it falls there.
    float slowZone = 0.3f;
    float slowZoneReduction = 1.0f;
    // Interlocks with the linked parts: the part extends only while they have extended this far, and so on.
    float parentMinToExtend = 0;
    float childMinToExtend = 0;
    float childMaxToRetract = 1.0f;
    float parentMaxToRetract = 1.0f;
    bool keepChildRetractLimit = false;
    /// Parts that lead this one when it extends and trail it when it retracts.
    std::vector<Ref<JointedMachinePart>> orderedParts;
    /// Divides the masses down the chain once, each part this many times lighter than the one it hangs on.
    bool scaleChainMass = false;
    float chainMassDivisor = 3.0f;
    /// Rotary: the least position of the part for each position of its parent; no keys, no curve.
    AnimationCurve followCurve;
    bool snapOnRequest = false;
    float requestPosition = 0;
    /// Rotary: after each step the body is put back so that the anchor stays on its pin.
    bool keepAnchorAttached = false;

    // Boost: held long enough, the input moves the part faster, to the very end.
    bool holdBoost = false;
    bool applyBoost = true;
    float boostHoldTime = 4.0f;
    float boostSlowZoneFactor = 0.2f;
    float boostSpeedFactor = 2.0f;
    float boostAccelerationFactor = 4.0f;

    // The tip of the chain may go no faster than `maxSpeed`: bit 2 while extending, bit 4 while retracting.
    int tipLimitMask = 1;
    float tipMinDistance = 1.0f;
    bool useTipTransform = false;
    Ref<Transform> tipTransform;

    // A limit on the part's angle in the world, degrees about its joint axis.
    bool limitWorldAngle = false;
    float maxWorldAngle = 0;
    float minWorldAngle = 0;
    bool blockAtWorldLimit = false;
    bool worldLimitSense = true;

    // Contacts block the direction they push against.
    bool ignoreContacts = false;
    bool rawNormalToParent = false;

    /// The part moves only while its condition holds; without, it returns to rest.
    bool useCondition = false;
    Ref<Component> conditionSource;

    // Named positions.
    PositionMode restPositionMode = PositionMode::Lower;
    PositionMode workPositionMode = PositionMode::Upper;
    float workPosition = -1;
    bool snapToStoredPosition = false;
    /// The custom rest position, which is also where the part travels.
    float storedPosition = 0;
    float positionTolerance = 0.05f;
    /// The part never keeps the machine from driving.
    bool skipStateCheck = false;
    // Content reads the fields of the support group and of the hints as the part's own: `Support()`, `Hints()`.

    void OnInitialize() override { Setup(); }
    void OnMachineFixedUpdate() override { Step(); }
    void OnPoseRestored(int mode) override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnRemovedFromMachine() override { DetachFromBody(); }
    void OnResetPlacement() override { ResetPart(); }
    void WriteSaveState() override;
    void ReadSaveState() override;

    /// Once, when the machine sets up its parts. A part whose set-up is wrong stays inert, with one warning.
    void Setup();
    /// The problems of the set-up, none when it is sound; links the part to the part it hangs on.
    std::vector<std::string> Validate();
    /// One physics step of driving.
    void Step() { drive.Step(); }

    /// Sends the part to x, calling back once when it arrives. An x outside 0..1 is refused.
    void SetNormalizedTarget(ArrivalCallback onArrived, float x) { drive.SetNormalizedTarget(std::move(onArrived), x); }
    void ToggleBetweenPositions(ArrivalCallback onArrived, bool onlyThis);
    void SetToggleState(int state, ArrivalCallback onArrived, bool onlyThis);
    bool IsMoving() const { return movingForward || movingBackward; }

    /// The support group that a support leg heads, and that the parts it hangs from belong to.
    JointSupportGroup& Support() { return support; }
    const JointSupportGroup& Support() const { return support; }

    /// The ghost and the arrows that show the player where the part must go.
    JointPartHints& Hints() { return hints; }
    const JointPartHints& Hints() const { return hints; }
    /// Logs the joint frames of a linear part against what they should be.
    void LogFrameCheck();

    /// Places the part at x at once, past the drive; with `propagate` the parts below it follow.
    void SnapToPosition(bool propagate, float x);
    /// The world pose that the body would have at x.
    void GetPoseAtPosition(float x, Vector3& position, Quaternion& rotation) const;
    void SnapToRequestPosition();
    /// The position that a body rotation stands for; against the connected body when no reference is given.
    float PositionFromRotation(const Transform* reference, const Quaternion& rotation) const;
    /// Hangs the part on the target's body; the next set-up takes the rotation as its position.
    void AttachToBody(GameObject& target, const Quaternion& rotation);
    /// Back to where set-up left it: no target, no toggle, the stored position when it snaps to it.
    void ResetPart();
    void DetachFromBody();

    float MeasurePosition();
    void SetDriveMode(DriveMode mode, float damper, float maxForce);
    void RegisterInputAxis();
    /// Sets the blocking flags from one contact, and passes it up the chain.
    void HandleContact(bool fromTool, const Vector3& point, const Vector3& normal, const Vector3& direction,
                       float threshold) {
        drive.HandleContact(fromTool, point, normal, direction, threshold);
    }
    /// Heads back to the rest position, with a notice, unless it is there.
    void ReturnToRest() { drive.ReturnToRest(); }
    /// Scales the drive's target velocity: a tool that digs in slows its arm.
    void ScaleTargetVelocity(float factor);
    /// Within [-180, 180]: -180 stays -180, where `WrapAngle180` answers 180, so the two are not interchangeable.
    static float WrapAngle(float degrees);
    /// A direction in the transform's space, in the world and of unit length.
    static Vector3 WorldDirection(const Transform& transform, const Vector3& local);

    float GetPosition() const { return position; }
    /// Heading for a target of its own rather than following the player's input.
    bool IsAutoMoving() const { return targetPosition != kNoTarget; }
    /// The linked parts let it move towards its maximum, or towards its minimum.
    bool MayExtend() const { return drive.MayExtend(); }
    bool MayRetract() const { return drive.MayRetract(); }
    float GetRestPosition() const { return restPosition; }
    float GetCurrentAngle() const override { return currentAngle; }
    float GetRange() const { return range; }
    bool HasLimits() const { return hasLimits; }
    bool IsSetupValid() const { return setupValid; }
    DriveMode GetDriveMode() const { return driveMode; }
    int GetToggleState() const { return toggleState; }
    bool IsDriving() const { return drive.IsDriving(); }
    bool IsBoosting() const { return drive.IsBoosting(); }
    /// Input 1 carries the position, input 2 the drive's velocity and input 3 its change in the step; the link is
    /// active in the steps in which the part is driven.
    MachineSoundLink& Sound() { return *soundLink; }
    bool IsTouching() const { return contactThisStep; }
    const std::string& GetActiveAxisName() const { return activeAxisName; }
    Ref<JointedMachinePart> GetParentPart() const { return parentPart; }
    Ref<JointedMachinePart> GetChildPart() const { return childPart; }
    /// The part stands in its transport position, within the tolerance; an endless part wraps round.
    bool IsStowed() const;

    // The machine's view.
    void ToggleBetweenPositions() override { ToggleBetweenPositions(nullptr, false); }
    void ReloadInputAxis() override { RegisterInputAxis(); }
    bool HasActiveInput() const override { return drive.IsDriving(); }
    bool IsSkippedForDriveBlock() const override { return skipStateCheck; }
    void CollectBlockingJoints(std::vector<Ref<IJointedPart>>& joints) override;
    /// The ghosts of the parts from the tip up to this one, where they stand for driving.
    void ShowBlockedPreview() override;

    /// The machine drives only while the part is stowed; support legs never keep it from driving.
    bool AllowsState(int state) override;
    std::string GetRefusalText() override;
    bool IsBlockedByShape() override { return hints.HasHighlightMesh(); }
    Ref<GameObject> GetPreviewObject() override;

    // Contacts of its body, while the part works, and after a load until it is known whether it rests on its own
    // machine.
    int GetKind() const override { return kPhysicsStay; }
    Ref<CollisionKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<CollisionKindHandler> handler) override { kindHandler = handler; }
    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleStay(const Collision& collision) override;
    void HandleEnter(const Collision& collision) override;
    void HandleExit(const Collision& collision) override;

    static void DescribeFields(FieldTable<JointedMachinePart>& fields);

private:
    friend class JointSupportGroup;
    friend class JointPartHints;
    friend class JointPartDrive;

    bool IsLinear() const { return motionKind != MotionKind::Rotary; }
    void ComputeJointFrames();
    void RefreshFrames();
    void ApplyMotionLocks();
    void ApplyLimits();
    void StorePoseInMachine(JointedMachinePart& tip);
    float AngleFromTarget() const;
    Vector3 LinearOffset() const;
    float NamedPosition(PositionMode mode, float custom, bool& known) const;
    std::string activeAxisName;
    bool movingForward = false;
    bool movingBackward = false;
    int toggleState = kNeverToggled;
    float targetPosition = kNoTarget;
    ArrivalCallback onTargetReached;
    float initialMass = 0;
    DriveMode driveMode = DriveMode::Unapplied;
    bool hasLimits = false;
    Ref<JointedMachinePart> parentPart;
    Ref<Transform> connectedTransform;
    Ref<JointedMachinePart> childPart;
    Ref<JointedMachinePart> tipPart;
    float position = 0;
    float restPosition = 0;
    /// Where set-up left the part: the pose that putting the machine back returns it to.
    float setUpPosition = 0;
    bool setupValid = true;
    float currentAngle = 0;
    /// Degrees of a rotary part's travel; a full turn for an endless one.
    float range = 0;
    bool blockedForward = false;
    bool blockedBackward = false;
    /// A contact with the machine's own body reached this part in the last step.
    bool contactThisStep = false;
    /// Put back by a load, the part does not know yet whether it rests on its own machine: until its contacts say so,
    /// or it works again, it listens to them outside its states too.
    bool seekingRestAfterLoad = false;
    Ref<IPartCondition> condition;
    Ref<CollisionKindHandler> kindHandler;
    JointSupportGroup support{*this};
    JointPartHints hints{*this};
    JointPartDrive drive{*this};
    std::unique_ptr<MachineSoundLink> soundLink;

    // The joint's frame: its x is the joint axis, its y the secondary axis.
    Quaternion jointFrameInConnected; // at the joint's zero, in the connected body's space
    Quaternion jointFrameNow;         // as it stands, in the connected body's space
    Quaternion bodyInJointFrame;      // the body's rotation in the joint's frame, fixed
    Vector3 anchorInConnected;        // the anchor at the joint's zero, in the connected body's space
    Vector3 anchorInConnectedNow;
    bool hasPendingAttachRotation = false;
    Quaternion pendingAttachRotation;
    Vector3 startLocalPosition;
    Quaternion startLocalRotation;
};

} // namespace sitework

namespace sitework {
SITEWORK_ENUM_NAMES(JointedMachinePart::MotionKind, Rotary, Linear);
SITEWORK_ENUM_NAMES(JointedMachinePart::PositionMode, Upper, Lower, Custom);
SITEWORK_ENUM_NAMES(JointedMachinePart::DriveMode, Position, Velocity, Unapplied);
} // namespace sitework
