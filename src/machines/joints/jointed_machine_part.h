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
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_state_check_part.h"
#include "machines/core/machine_component.h"

#include <functional>
#include <string>
#include <vector>

namespace sitework {

class ConfigurableJoint;
class IPartCondition;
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
    int controlIcons = 0;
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

    // A support leg (an outrigger) heads a support group: it lowers until it and the legs it watches stand on the
    // ground, locks there and tells the machine that it is supported.
    bool isSupportMaster = false;
    /// The other legs whose reference points it watches.
    std::vector<Ref<JointedMachinePart>> supportedParts;
    /// Per watched leg: not watched. Sized to `supportedParts` at set-up.
    std::vector<bool> ignoreSupport;
    /// This part's reference point, in the machine's space.
    Vector3 supportPoint;
    /// Metres a watched leg's reference point may sink below where it stood at set-up.
    float supportTolerance = 0.1f;
    /// From this position on the leg locks, and with `lockChainAtLockPosition` the whole chain at once.
    float lockPosition = 0.92f;
    bool lockChainAtLockPosition = true;
    /// Driving forward lets the lock go; otherwise driving backward does.
    bool releaseForward = false;
    /// Its own lock leaves its body dynamic; only the chain lock makes it kinematic.
    bool staysDynamicWhenLocked = false;
    /// A contact from above counts as ground too.
    bool countContactsFromAbove = false;
    /// Ground counts only above this position.
    bool useGroundContactPosition = false;
    float groundContactPosition = 0;

    /// Shown as a ghost where the part must go, and the base of its arrow hints.
    Ref<MeshFilter> highlightMesh;
    /// Hint poses in the highlight mesh's space, in place of poses worked out from its bounds.
    bool useManualHintPoses = false;
    Vector3 forwardHintOffset;
    Vector3 backwardHintOffset;
    Vector3 forwardHintEuler;
    Vector3 backwardHintEuler;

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
    void Step();

    /// Sends the part to x, calling back once when it arrives. An x outside 0..1 is refused.
    void SetNormalizedTarget(ArrivalCallback onArrived, float x);
    void ToggleBetweenPositions(ArrivalCallback onArrived, bool onlyThis);
    void SetToggleState(int state, ArrivalCallback onArrived, bool onlyThis);
    bool IsMoving() const { return movingForward || movingBackward; }

    // Support groups.
    void SetLocked(bool lock);
    /// Holds the leg and every part above it still, and the machine is told that it is supported.
    void LockChain();
    bool IsAnyGroupPartMoving() const;
    bool IsLocked() const { return locked; }
    bool IsChainLocked() const { return chainLocked; }
    bool HasGroundContact() const { return groundContact; }
    bool IsInSupportGroup() const { return inSupportGroup; }
    Ref<JointedMachinePart> GetSupportMaster() const { return supportMaster; }
    const std::vector<float>& GetSupportHeights() const { return supportHeights; }

    // Hints for the player.
    /// An arrow along the part's axis, forward or backward, shown or taken away. Parts without a highlight mesh show
    /// none.
    void ShowAxisHint(bool forward, bool show);
    Ref<GameObject> GetAxisHint(bool forward) const { return forward ? forwardHint : backwardHint; }
    /// The highlight mesh where it stood at set-up, in the stage preview's transport group.
    void ShowTransportGhost();
    /// The master's and its group's highlight meshes in the stage preview.
    void ShowSupportPreview();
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
                       float threshold);
    /// Heads back to the rest position, with a notice, unless it is there.
    void ReturnToRest();
    /// Scales the drive's target velocity: a tool that digs in slows its arm.
    void ScaleTargetVelocity(float factor);
    /// Within [-180, 180]: -180 stays -180, where `WrapAngle180` answers 180, so the two are not interchangeable.
    static float WrapAngle(float degrees);

    float GetPosition() const { return position; }
    /// Heading for a target of its own rather than following the player's input.
    bool IsAutoMoving() const { return targetPosition != kNoTarget; }
    /// The linked parts let it move towards its maximum, or towards its minimum.
    bool MayExtend() const;
    bool MayRetract() const;
    float GetRestPosition() const { return restPosition; }
    float GetCurrentAngle() const override { return currentAngle; }
    float GetRange() const { return range; }
    bool HasLimits() const { return hasLimits; }
    bool IsSetupValid() const { return setupValid; }
    DriveMode GetDriveMode() const { return driveMode; }
    int GetToggleState() const { return toggleState; }
    bool IsDriving() const { return isDriving; }
    bool IsBoosting() const { return boosting; }
    bool IsTouching() const { return contactThisStep; }
    const std::string& GetActiveAxisName() const { return activeAxisName; }
    Ref<JointedMachinePart> GetParentPart() const { return parentPart; }
    Ref<JointedMachinePart> GetChildPart() const { return childPart; }
    /// The part stands in its transport position, within the tolerance; an endless part wraps round.
    bool IsStowed() const;

    // The machine's view.
    void ToggleBetweenPositions() override { ToggleBetweenPositions(nullptr, false); }
    void ReloadInputAxis() override { RegisterInputAxis(); }
    bool HasActiveInput() const override { return isDriving; }
    bool IsSkippedForDriveBlock() const override { return skipStateCheck; }
    void CollectBlockingJoints(std::vector<Ref<IJointedPart>>& joints) override;
    /// The ghosts of the parts from the tip up to this one, where they stand for driving.
    void ShowBlockedPreview() override;

    /// The machine drives only while the part is stowed; support legs never keep it from driving.
    bool AllowsState(int state) override;
    std::string GetRefusalText() override;
    bool IsBlockedByShape() override { return hasHighlightMesh; }
    Ref<GameObject> GetPreviewObject() override;

    // Contacts of its body, while the part works.
    int GetKind() const override { return kPhysicsStay; }
    Ref<CollisionKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<CollisionKindHandler> handler) override { kindHandler = handler; }
    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleStay(const Collision& collision) override;
    void HandleEnter(const Collision& collision) override;
    void HandleExit(const Collision& collision) override;

    static void DescribeFields(FieldTable<JointedMachinePart>& fields);

private:
    bool IsLinear() const { return motionKind != MotionKind::Rotary; }
    void ComputeJointFrames();
    void RefreshFrames();
    void ApplyMotionLocks();
    void ApplyLimits();
    void StorePoseInMachine(JointedMachinePart& tip);
    float ReadInput() const;
    /// Calls back once when a target is reached.
    void CheckArrival();
    /// The speed factor near the end being approached.
    float SlowZoneFactor(bool forward) const;
    void ApplyChainMass();
    void ApplyWorldAngleLimit();
    void UpdateBoost(float& speedLimit, float& accelerationRate);
    /// Slows a joint that has no input by the counter acceleration, within `limit`, and holds it once it stands.
    float Brake(float velocity, float limit);
    void LimitTipSpeed(float input);
    void DriveRotary();
    void DriveLinear();
    /// A notice when the player's input has pushed into the machine's own body for a moment.
    void TellWhenHeldAgainstOwnBody(float input, float threshold);
    float AngleFromTarget() const;
    Vector3 LinearOffset() const;
    float NamedPosition(PositionMode mode, float custom, bool& known) const;
    void MeasureSupportHeights();
    void JoinSupportGroup();
    /// The first part of a support master's step: waiting, the preview and the machine's toggle, and the heights.
    void UpdateSupportGroup();
    /// A group part stops and holds when the machine has reported a moved joint this frame.
    void ApplySupportReaction();
    bool IsInputLocked() const;
    /// After arrival, or driving forward past `lockPosition`.
    void RunPendingChainLock();
    /// The lock follows the position: locked at or beyond `lockPosition`, free below it.
    void LockByPosition(bool keepWhenWatchedLegLocked);
    /// True when the contact was recognised; a master in ground contact stops there.
    bool HandleSupportContact(bool front, const Vector3& normal);
    void StartMovingToRelease(bool forward);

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
    bool setupValid = true;
    float currentAngle = 0;
    /// Degrees of a rotary part's travel; a full turn for an endless one.
    float range = 0;
    bool isDriving = false;
    bool blockedForward = false;
    bool blockedBackward = false;
    bool contactThisStep = false;
    /// A contact with the machine's own body reached this part in the last step.
    bool againstOwnBody = false;
    float ownBodyBlockTime = 0;
    float ownBodyBlockStart = 0;
    float nextOwnBodyNoticeTime = 0;
    bool chainMassApplied = false;
    bool boosting = false;
    float boostTimer = 0;
    bool conditionMet = false;
    float nextConditionNoticeTime = 0;
    Ref<IPartCondition> condition;
    Vector3 lastTipVector{0, 0, 1};
    Ref<CollisionKindHandler> kindHandler;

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

    // Support group state.
    std::vector<float> supportHeights;
    bool locked = false;
    bool chainLocked = false;
    bool groundContact = false;
    bool movingToRelease = false;
    bool groupBlocked = false;
    bool pendingChainLock = false;
    float groupTimer = 0;
    bool previewShown = false;
    bool autoToggled = false;
    bool inSupportGroup = false;
    Ref<JointedMachinePart> supportMaster;
    std::vector<Ref<JointedMachinePart>> supportGroupParts;

    // Hints.
    bool hasHighlightMesh = false;
    Vector3 highlightLocalPosition;
    Quaternion highlightLocalRotation;
    Ref<GameObject> forwardHint;
    Ref<GameObject> backwardHint;
};

} // namespace sitework

namespace sitework {
SITEWORK_ENUM_NAMES(JointedMachinePart::MotionKind, Rotary, Linear);
SITEWORK_ENUM_NAMES(JointedMachinePart::PositionMode, Upper, Lower, Custom);
SITEWORK_ENUM_NAMES(JointedMachinePart::DriveMode, Position, Velocity, Unapplied);
} // namespace sitework
