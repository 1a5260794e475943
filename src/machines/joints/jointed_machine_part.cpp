// A boom, stick, bucket, slew or leg: a machine part on its own body, hung on a configurable joint from the machine
// body or from another jointed part, and driven by the player along its one free axis.
#include "machines/joints/jointed_machine_part.h"

#include "audio/machine/machine_sound_link.h"
#include "data/localization/localization.h"
#include "engine_api/math/format.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/core/machine_services.h"
#include "machines/joints/i_part_condition.h"
#include "machines/joints/jointed_part_save_state.h"
#include "texts/joints.h"

#include <cmath>

namespace sitework {

namespace {

// One turn in degrees: the step by which angles are wrapped, and the range given to a part without
// limits.
constexpr float kFullTurn = 360;
// Frame checks: what counts as agreeing.
constexpr float kFrameAngleTolerance = 0.1f;
constexpr float kFramePointTolerance = 0.01f;

/// The signed turn of q about the x axis, in degrees, within -180..180, with `Quaternion::Euler`'s sense.
float TurnAboutX(const Quaternion& q) {
    // The sign is taken from what `Euler` itself yields for a quarter turn, once at the first
    // call, so the result agrees with the rotations built by `Euler` in SnapToPosition.
    static const float sense = Quaternion::Euler(90, 0, 0).x > 0 ? 1.0f : -1.0f;
    // atan2 gives half the turn, so the doubled angle can reach a full turn either way and has to
    // be wrapped. q and -q are the same rotation: 90 degrees comes out as 90 from one and as -270,
    // wrapped to 90, from the other.
    return JointedMachinePart::WrapAngle(2 * std::atan2(sense * q.x, q.w) * Mathf::kRad2Deg);
}

/// An angle from the lower limit, in degrees, brought into the travel: an endless part's within one turn, a limited
/// part's centred on the middle of its range, whatever the range, so that the travel maps one to one.
float AngleInTravel(float fromLower, float range, bool hasLimits) {
    // Without limits each angle has one place in the turn: -30 becomes 330.
    if (!hasLimits) {
        return Mathf::Repeat(fromLower, kFullTurn);
    }
    // Centring keeps ranges beyond a half turn whole. With a range of 200, an angle read as -170
    // gives -270, wrapped to 90, plus 100 makes 190, which lies in the travel. A small overshoot
    // stays one: -5 remains -5.
    const float half = range * 0.5f;
    return JointedMachinePart::WrapAngle(fromLower - half) + half;
}

} // namespace

// The link exists from construction on, so a part whose content leaves `soundLink` out still has
// one.
JointedMachinePart::JointedMachinePart() : soundLink(std::make_unique<MachineSoundLink>()) {}

// Defined here, where machine_sound_link.h is included, because a unique_ptr can delete only a
// complete type.
JointedMachinePart::~JointedMachinePart() = default;

// Normalised so that joint axes written at any non-zero length give unit vectors for the cross
// product and LookRotation in ComputeJointFrames.
Vector3 JointedMachinePart::WorldDirection(const Transform& transform, const Vector3& local) {
    return transform.TransformDirection(local).Normalized();
}

// Both ends stay as they are: 180 remains 180 and -180 remains -180, while 270 becomes -90. Each
// pass takes off one turn, so the angle must be finite and should be no more than a few turns out.
float JointedMachinePart::WrapAngle(float degrees) {
    while (degrees > 180) {
        degrees -= kFullTurn;
    }
    while (degrees < -180) {
        degrees += kFullTurn;
    }
    return degrees;
}

// The order matters: Validate finds the joint, the bodies and the parent; the frames are measured
// from them; the limits then replace the free motion that ApplyMotionLocks gives the driven axis.
// The pose is settled before the support group measures its heights, as those depend on where the
// leg stands.
void JointedMachinePart::Setup() {
    // Emptied first, so that a repeated set-up without a source does not keep the condition of the
    // one before.
    condition = {};
    if (conditionSource) {
        // The source is held as a general object and may turn out to be of the wrong type. The
        // cast then gives null, which is logged, and the set-up goes on without a condition.
        condition = Ref<IPartCondition>(dynamic_cast<IPartCondition*>(conditionSource.Get()));
        if (!condition) {
            Log::Error(GetGameObject(), "The condition of jointed part '{}' is no part condition", Name());
        }
    }
    // A unit tensor with no rotation of its own makes the body equally easy to turn about every
    // axis, whatever the shape of its colliders.
    if (setUpBodyInertia && HasPartBody()) {
        GetPartBody()->SetInertiaTensor({1, 1, 1});
        GetPartBody()->SetInertiaTensorRotation(Quaternion::Identity());
    }
    // More than a check: this also fills in the joint, the body, the connected transform and the
    // links between parent and child that the steps below use.
    const std::vector<std::string> problems = Validate();
    if (!setupValid) {
        // Without a joint or a body nothing below could run; the part stays inert until set up again.
        std::string text;
        for (const std::string& problem : problems) {
            text += "\n  " + problem;
        }
        Log::Warning(GetGameObject(), "Jointed part '{}' (id {}) is not set up and will not move:{}", Name(), id, text);
        return;
    }
    ComputeJointFrames();
    ApplyMotionLocks();
    ApplyLimits();
    SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
    // With the name empty, RegisterInputAxis has nothing to unregister and goes straight to
    // registering.
    activeAxisName.clear();
    RegisterInputAxis();
    // Left by AttachToBody. The rotation it was attached with decides the position, ahead of the
    // stored one, and is used up here, so the next set-up takes the other branch.
    if (hasPendingAttachRotation) {
        SnapToPosition(true, PositionFromRotation(nullptr, pendingAttachRotation));
        hasPendingAttachRotation = false;
    } else if (!childPart) {
        // Called on the outermost part alone, since the walk goes up through the parents. A part
        // that already has a child leaves the walk to that child.
        StorePoseInMachine(*this);
    }
    // Stays false for a mode outside the three named ones, and `restPosition` then keeps its
    // value.
    bool known = false;
    const float rest = NamedPosition(restPositionMode, storedPosition, known);
    if (known) {
        restPosition = rest;
    }
    // Taken after the snaps above, because OnPoseRestored puts the part back to this position.
    setUpPosition = MeasurePosition();
    hints.TakeSetUpPose();
    if (support.isSupportMaster) {
        // Heights come from the pose as it stands now, so this has to follow the snap to the
        // attached or stored position.
        support.MeasureHeights();
        support.Join();
        GetMachine().Parts().RegisterTogglePart(Ref<IJointedPart>(this));
        // With `lockPosition` at 0.92, a leg set up at 0.95 starts locked and one at 0.5 starts
        // free.
        if (MeasurePosition() >= support.lockPosition) {
            support.SetLocked(true); // set up standing on its legs
        }
    }
}

// Gathers every problem instead of stopping at the first, so one warning lists them all. It may
// run again: `setupValid`, the connected transform and the parent link are worked out afresh each
// time, while a joint or body already known is kept.
std::vector<std::string> JointedMachinePart::Validate() {
    std::vector<std::string> problems;
    setupValid = true;
    auto problem = [&](std::string text) {
        problems.push_back(std::move(text));
        setupValid = false;
    };
    // Both limits at zero mean an endless part; one zero is an ordinary limit, as in -90..0.
    hasLimits = minLimit != 0 || maxLimit != 0;
    if (axisName.empty() || alternateAxisName.empty()) {
        problem("it names no input axis for one of the control layouts");
    }
    if (!joint) {
        joint = GetGameObject().GetComponent<ConfigurableJoint>();
    }
    connectedTransform = {};
    if (!joint) {
        problem("it has no configurable joint");
    } else if (!joint->ConnectedBody()) {
        problem("its joint hangs on no body");
    } else {
        connectedTransform = &joint->ConnectedBody()->GetTransform();
        // Compared squared: 1e-10 stands for a distance of 0.00001 from the origin.
        if (joint->Anchor().SqrMagnitude() >= 1e-10f) {
            problem("its joint's anchor is not at the part's origin");
        }
    }
    if (!body) {
        body = GetGameObject().GetComponent<Rigidbody>();
    }
    if (!body) {
        problem("it has no body");
    } else {
        initialMass = body->Mass();
        if (setUpBodyInertia) {
            body->SetCenterOfMass(centerOfMass);
        }
    }
    if (stateMask == 0) {
        problem("it works in no machine state");
    }
    // A linear position is a share of the way between the two limits, so with both at zero there
    // is no travel to map.
    if (IsLinear() && !hasLimits) {
        problem("a linear part needs limits");
    }
    parentPart = {};
    // Stays null when the part hangs straight on a body that carries no jointed part, such as the
    // machine's; the chain ends there.
    if (connectedTransform) {
        parentPart = connectedTransform->GetGameObject().GetComponent<JointedMachinePart>();
    } else {
        problem("it has nothing to hang on");
    }
    if (parentPart) {
        // A parent holds a single child link, so of several parts hung on it the one validated
        // last is the child that snaps are passed on to.
        parentPart->childPart = this;
        // Extend and retract limits mirror each other across the joint. A `parentMinToExtend` of
        // 0.3 here gives the parent a `childMaxToRetract` of 0.7, unless the parent keeps its own;
        // the line below mirrors the other pair onto this part.
        if (!parentPart->keepChildRetractLimit) {
            parentPart->childMaxToRetract = 1 - parentMinToExtend;
        }
        parentMaxToRetract = 1 - parentPart->childMinToExtend;
        // Equal orders are refused too: a parent has to come strictly before its child.
        if (parentPart->order >= order) {
            problem("it hangs on a part that is ticked after it");
        }
    }
    return problems;
}

// Takes the pose at the time of the call as the joint's reference pose, from which later positions
// are reckoned. Needs the joint and the connected transform, so it runs only after Validate has
// passed.
void JointedMachinePart::ComputeJointFrames() {
    const Transform& own = GetTransform();
    const Vector3 axis = WorldDirection(own, joint->Axis());
    const Vector3 secondary = WorldDirection(own, joint->SecondaryAxis());
    const Vector3 normal = Vector3::Cross(axis, secondary).Normalized();
    // The joint's frame has the secondary axis as its y and the normal as its z, which leaves the
    // driven axis as x. That is why the turns and offsets below are read about and along x.
    const Quaternion jointFrameWorld = Quaternion::LookRotation(normal, secondary);
    // Fixed from here on: connected rotation times joint frame times this gives the part's
    // rotation in the world. The snap and the pose calculation use it forwards, RefreshFrames
    // backwards.
    bodyInJointFrame = Quaternion::Inverse(jointFrameWorld) * own.Rotation();
    jointFrameInConnected = Quaternion::Inverse(connectedTransform->Rotation()) * jointFrameWorld;
    jointFrameNow = jointFrameInConnected;
    anchorInConnected = connectedTransform->InverseTransformPoint(own.TransformPoint(joint->Anchor()));
    // The `Now` values follow the part as it moves; the other two keep the set-up pose.
    anchorInConnectedNow = anchorInConnected;
    if (!IsLinear()) {
        // Limits of -20..70 give a range of 90. Linear parts skip this, as they are measured
        // between their limits directly.
        range = hasLimits ? maxLimit - minLimit : kFullTurn;
    }
    // Called for the `position` and `currentAngle` that it stores; the returned value is not
    // needed here.
    MeasurePosition();
}

// Reads the frame and the anchor back from where physics has moved the body, by solving the
// product of rotations in SnapToPosition for the joint frame. A linear part's measured position is
// only as fresh as these two values.
void JointedMachinePart::RefreshFrames() {
    const Transform& own = GetTransform();
    jointFrameNow =
        Quaternion::Inverse(connectedTransform->Rotation()) * own.Rotation() * Quaternion::Inverse(bodyInJointFrame);
    anchorInConnectedNow = connectedTransform->InverseTransformPoint(own.TransformPoint(joint->Anchor()));
}

// Leaves one degree of freedom: sliding along x for a linear part, turning about x for the others.
// ApplyLimits must come after it, or the driven axis would go back to unlimited.
void JointedMachinePart::ApplyMotionLocks() {
    using enum ConfigurableJointMotion;
    joint->xMotion = IsLinear() ? Free : Locked;
    joint->angularXMotion = IsLinear() ? Locked : Free;
    joint->yMotion = Locked;
    joint->zMotion = Locked;
    joint->angularYMotion = Locked;
    joint->angularZMotion = Locked;
    (IsLinear() ? joint->xDrive : joint->angularXDrive).positionSpring = positionSpring;
}

void JointedMachinePart::ApplyLimits() {
    const ConfigurableJointMotion driven = hasLimits ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Free;
    if (IsLinear()) {
        joint->xMotion = driven;
        if (hasLimits) {
            // The joint has a single linear limit, a distance that holds on both sides of its
            // zero, so it takes the longer side: -0.2..1.5 gives 1.5.
            joint->linearLimit.limit = std::max(maxLimit, -minLimit);
        }
    } else {
        joint->angularXMotion = driven;
        if (hasLimits) {
            // The joint's angle runs against the part's.
            joint->lowAngularXLimit.limit = -maxLimit;
            // Limits of -20..70 thus become -70..20 on the joint, with low still below high.
            joint->highAngularXLimit.limit = -minLimit;
        }
    }
}

// A call with the mode already set returns at once, so a new damper or maximum force is not taken
// up unless the mode changes as well.
void JointedMachinePart::SetDriveMode(DriveMode mode, float damper, float maxForce) {
    if (mode == driveMode) {
        return;
    }
    // This local reference hides the member `drive` within the method.
    JointDrive& drive = IsLinear() ? joint->xDrive : joint->angularXDrive;
    switch (mode) {
    case DriveMode::Velocity:
        // No spring: the joint follows the target velocity and is not drawn to a target position.
        drive = {0, damper, maxForce};
        // Only the change from the position hold gives the body a push, sized by the target
        // velocity; coming from `Unapplied` it gets none.
        if (driveMode == DriveMode::Position && body) {
            if (IsLinear()) {
                body->AddRelativeForce(joint->targetVelocity);
            } else {
                body->AddRelativeTorque(joint->targetAngularVelocity);
            }
        }
        break;
    case DriveMode::Position: drive = {positionSpring, damper, maxForce}; break;
    // Only the spring goes; the damper and maximum force of the mode before stay on the joint.
    case DriveMode::Unapplied: drive.positionSpring = 0; break;
    }
    driveMode = mode;
}

// Gives up the old name before taking the new one, so it can be called again when the control
// layout changes. Without a mapper the name is still chosen and kept.
void JointedMachinePart::RegisterInputAxis() {
    IMachineInput* mapper = MachineInput::Get().axes;
    if (mapper && !activeAxisName.empty()) {
        mapper->UnregisterAxis(activeAxisName);
    }
    // Layout 1 takes the alternate name; any other value takes `axisName`.
    activeAxisName = MachineInput::Get().controlLayout == 1 ? alternateAxisName : axisName;
    if (mapper) {
        mapper->RegisterAxis(activeAxisName);
    }
}

// Reads the joint's target, not the body, so a turning part's position is where its drive aims.
// With a lower limit of -20, a target of Euler(-30, 0, 0) is a part angle of 30, which is 50 from
// the lower limit.
float JointedMachinePart::AngleFromTarget() const {
    // The joint's target is the connected body's turn against the part, so the part's angle from the joint's zero is
    // its negative. Measured signed, an angle is never mistaken for its mirror beyond a half turn.
    return AngleInTravel(-TurnAboutX(joint->targetRotation) - minLimit, range, hasLimits);
}

// Runs from the anchor's present place back to its set-up place, seen in the joint's frame.
// SnapToPosition subtracts the target to place the anchor, so this difference gives the target
// back with its sign.
Vector3 JointedMachinePart::LinearOffset() const {
    return Quaternion::Inverse(jointFrameNow) * (anchorInConnected - anchorInConnectedNow);
}

// Also updates the stored `position` and, for a turning part, `currentAngle`. Linear offsets run
// against the limits: with limits 0..2 an offset of -0.5 is position 0.25. A turning part at 45 in
// a range of 90 is at 0.5.
float JointedMachinePart::MeasurePosition() {
    if (IsLinear()) {
        position = Mathf::InverseLerp(-minLimit, -maxLimit, LinearOffset().x);
    } else {
        currentAngle = AngleFromTarget();
        position = Mathf::InverseLerp(0, range, currentAngle);
    }
    return position;
}

void JointedMachinePart::ScaleTargetVelocity(float factor) {
    if (IsLinear()) {
        joint->targetVelocity = joint->targetVelocity * factor;
    } else {
        joint->targetAngularVelocity = joint->targetAngularVelocity * factor;
    }
}

// Callers have to look at `known` before using the result, as the 0 returned for an unknown mode
// is also the true value of `Lower`.
float JointedMachinePart::NamedPosition(PositionMode mode, float custom, bool& known) const {
    known = true;
    switch (mode) {
    case PositionMode::Upper: return 1;
    case PositionMode::Lower: return 0;
    case PositionMode::Custom: return custom;
    }
    known = false;
    return 0;
}

// A part that was never toggled counts as being at rest, unless it is a locked leg, which already
// stands at work. Each part above then chooses by its own state, so parts of one chain may move in
// opposite directions; the callback stays with this part.
void JointedMachinePart::ToggleBetweenPositions(ArrivalCallback onArrived, bool onlyThis) {
    bool known = false;
    const bool toRest = toggleState == kAtWork || (toggleState == kNeverToggled && support.IsLocked());
    const float target = toRest ? NamedPosition(restPositionMode, storedPosition, known)
                                : NamedPosition(workPositionMode, workPosition, known);
    // The state changes as the move begins, not on arrival, so a second toggle halfway turns the
    // part round.
    if (known) {
        SetNormalizedTarget(std::move(onArrived), target);
        toggleState = toRest ? kAtRest : kAtWork;
    }
    if (!onlyThis && parentPart) {
        parentPart->ToggleBetweenPositions(nullptr, false);
    }
}

void JointedMachinePart::SetToggleState(int state, ArrivalCallback onArrived, bool onlyThis) {
    // An equal state calls back at once, even if the move that led to it is still under way.
    if (toggleState != state) {
        ToggleBetweenPositions(std::move(onArrived), onlyThis);
    } else if (onArrived) {
        onArrived();
    }
}

// Judges the `position` last stored and measures nothing itself. `skipStateCheck` lets any
// position pass.
bool JointedMachinePart::IsStowed() const {
    if (skipStateCheck || std::abs(position - storedPosition) <= positionTolerance) {
        return true;
    }
    // An endless part wraps round: 0.97 stands next to 0.
    const float wrapped = position + storedPosition;
    return !hasLimits && wrapped > 1 - positionTolerance && wrapped < 1 + positionTolerance;
}

// Driving is the one state a part can refuse. Support legs and the parts of their group are
// exempt, so being out of the stowed position does not hold them back.
bool JointedMachinePart::AllowsState(int state) {
    return state != Machine::kDriving || support.isSupportMaster || support.IsInSupportGroup() || IsStowed();
}

Ref<GameObject> JointedMachinePart::GetPreviewObject() {
    return hints.highlightMesh ? Ref<GameObject>(&hints.highlightMesh->GetGameObject()) : Ref<GameObject>();
}

void JointedMachinePart::ShowBlockedPreview() {
    // A refusing part without a tip part has no chain to show.
    for (JointedMachinePart* part = tipPart.Get(); part; part = part->parentPart.Get()) {
        if (part->hints.HasHighlightMesh()) {
            part->hints.ShowTransportGhost();
        }
    }
}

std::string JointedMachinePart::GetRefusalText() {
    return Localization::GetText(text::kArmNotStowed);
}

// Parents add themselves first, so the list runs from the machine outwards. Stowed parts are left
// out, but the walk still goes on past them.
void JointedMachinePart::CollectBlockingJoints(std::vector<Ref<IJointedPart>>& joints) {
    if (parentPart) {
        parentPart->CollectBlockingJoints(joints);
    }
    if (!IsStowed()) {
        joints.push_back(Ref<IJointedPart>(this));
    }
}

// Gives the pose SnapToPosition would set at x, without touching the part or its joint. It works
// from the set-up frame, so the part's present position plays no role.
void JointedMachinePart::GetPoseAtPosition(float x, Vector3& worldPosition, Quaternion& rotation) const {
    const Quaternion connected = connectedTransform->Rotation();
    if (IsLinear()) {
        rotation = connected * jointFrameInConnected * bodyInJointFrame;
        // With limits 0..2, x = 0.25 gives a target of -0.5, and subtracting it moves the anchor
        // 0.5 along the joint's axis.
        worldPosition = connectedTransform->TransformPoint(
            anchorInConnected - jointFrameInConnected * Vector3{Mathf::Lerp(-minLimit, -maxLimit, x), 0, 0});
        return;
    }
    // With limits -20..70, x = 0.5 is 45 above the lower limit, a part angle of 25 and so a joint
    // target of -25. Inverting the target below turns the part the right way round.
    const Quaternion target = Quaternion::Euler(-(minLimit + Mathf::Lerp(0, range, x)), 0, 0);
    rotation = connected * (jointFrameInConnected * Quaternion::Inverse(target)) * bodyInJointFrame;
    // The anchor is the pivot and stays where it is on the connected body; the part's origin is
    // found from it.
    worldPosition = connectedTransform->TransformPoint(anchorInConnected) - rotation * joint->Anchor();
}

// Moves the joint's target and the body together; if only the body moved, the drive would pull it
// back to the old target. x should lie within 0..1, as it is stored as the position unchanged.
// Does nothing on a part that is not set up.
void JointedMachinePart::SnapToPosition(bool propagate, float x) {
    if (!setupValid || !joint || !connectedTransform) {
        return;
    }
    Transform& own = GetTransform();
    const Quaternion connected = connectedTransform->Rotation();
    if (IsLinear()) {
        jointFrameNow = jointFrameInConnected;
        joint->targetPosition = {Mathf::Lerp(-minLimit, -maxLimit, x), 0, 0};
        own.SetRotation(connected * jointFrameNow * bodyInJointFrame);
        anchorInConnectedNow = anchorInConnected - jointFrameNow * joint->targetPosition;
        own.SetPosition(connectedTransform->TransformPoint(anchorInConnectedNow));
    } else {
        currentAngle = Mathf::Lerp(0, range, x);
        const Quaternion target = Quaternion::Euler(-(minLimit + currentAngle), 0, 0);
        joint->targetRotation = target;
        jointFrameNow = jointFrameInConnected * Quaternion::Inverse(target);
        own.SetRotation(connected * jointFrameNow * bodyInJointFrame);
        own.SetPosition(connectedTransform->TransformPoint(anchorInConnected) - own.Rotation() * joint->Anchor());
    }
    // Otherwise the body would carry its old speed on from the new pose.
    if (body) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    position = x;
    // The child has a body of its own and is placed against this one, so it is set again at its
    // own unchanged position. The call repeats down to the tip.
    if (propagate && childPart) {
        childPart->SnapToPosition(true, childPart->position);
    }
}

void JointedMachinePart::SnapToRequestPosition() {
    if (snapOnRequest) {
        SnapToPosition(true, requestPosition);
    }
}

// The reverse of the snap: which position would give this world rotation. A rotation says nothing
// about a linear part or one without range, so those return the position they have.
float JointedMachinePart::PositionFromRotation(const Transform* reference, const Quaternion& rotation) const {
    // Null stands for the body the joint hangs on, which is what Setup passes.
    if (!reference) {
        reference = connectedTransform.Get();
    }
    if (!reference || IsLinear() || range == 0) {
        return position;
    }
    // The joint frame's turn against the connected body, as the joint's target would hold it, measured signed.
    const Quaternion turned =
        Quaternion::Inverse(reference->Rotation()) * rotation * Quaternion::Inverse(bodyInJointFrame);
    // The snap forms the present frame as set-up frame times inverse target; solved for the
    // target, that is the inverse of the present frame times the set-up frame.
    const Quaternion target = Quaternion::Inverse(turned) * jointFrameInConnected;
    return Mathf::InverseLerp(0, range, AngleInTravel(-TurnAboutX(target) - minLimit, range, hasLimits));
}

// Only prepares the joint: the part does not move until Setup runs again and uses the rotation
// kept here. A target without a body is ignored and leaves everything as it was.
void JointedMachinePart::AttachToBody(GameObject& target, const Quaternion& rotation) {
    const Ref<Rigidbody> targetBody = target.GetComponent<Rigidbody>();
    if (!targetBody) {
        return;
    }
    // After DetachFromBody there is no joint left, so one is built from the axes in the content.
    // Its anchor is set to the origin because Validate accepts no other.
    if (!joint) {
        joint = GetGameObject().AddComponent<ConfigurableJoint>();
        joint->SetAxis(jointAxis);
        joint->SetSecondaryAxis(jointSecondaryAxis);
        joint->SetAnchor({});
    }
    joint->SetConnectedBody(targetBody);
    hasPendingAttachRotation = true;
    pendingAttachRotation = rotation;
}

// Climbs from the tip to the part hung on the machine, recording each pose in the space of the
// machine's body.
void JointedMachinePart::StorePoseInMachine(JointedMachinePart& tip) {
    // Comes before the recording, so that the start pose is the stored position.
    if (snapToStoredPosition) {
        SnapToPosition(true, storedPosition);
    }
    const Transform& machineTransform = GetMachine().GetBodyTransform();
    startLocalPosition = machineTransform.InverseTransformPoint(GetTransform().Position());
    startLocalRotation = Quaternion::Inverse(machineTransform.Rotation()) * GetTransform().Rotation();
    // The tip is made known to the parts above it and not to itself; ShowBlockedPreview starts its
    // walk from this link.
    if (&tip != this) {
        tipPart = &tip;
    }
    if (parentPart) {
        parentPart->StorePoseInMachine(tip);
    }
}

void JointedMachinePart::ResetPart() {
    if (!setupValid) {
        return;
    }
    support.Reset();
    toggleState = kNeverToggled;
    movingForward = false;
    movingBackward = false;
    // A move under way is dropped and its callback is released without being called.
    targetPosition = kNoTarget;
    onTargetReached = nullptr;
    // Puts the joint's target back to its zero, the pose ComputeJointFrames started from. Without
    // a snap below, MeasurePosition reads the position from this.
    if (IsLinear()) {
        jointFrameNow = jointFrameInConnected;
        anchorInConnectedNow = anchorInConnected;
        joint->targetPosition = {};
    } else {
        joint->targetRotation = Quaternion::Identity();
    }
    joint->targetVelocity = {};
    joint->targetAngularVelocity = {};
    SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
    // An implement's leg that works now stays down where it stands.
    const bool standingLeg =
        GetMachine().GetControlKind() == Machine::kImplement && support.isSupportMaster && IsEnabledInMachineState();
    // Without propagation: the child is not set again along with this part.
    if (snapToStoredPosition && !standingLeg) {
        SnapToPosition(false, storedPosition);
    }
    // The lock follows the position, so the position has to be measured before it.
    MeasurePosition();
    if (support.isSupportMaster) {
        support.LockByPosition(false);
    }
}

// Undoes the attachment. The part then stays inert, as the snap, the reset and the state changes
// all return early until it is set up again.
void JointedMachinePart::DetachFromBody() {
    // A part may be detached while it belongs to no machine, and then there is no list to leave.
    if (support.isSupportMaster && GetMachineRef()) {
        GetMachine().Parts().UnregisterTogglePart(Ref<IJointedPart>(this));
    }
    if (body) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    if (childPart) {
        childPart->parentPart = {};
    }
    childPart = {};
    if (joint) {
        Destroy(joint);
    }
    // Emptied so that AttachToBody builds a new joint instead of reusing the one being destroyed.
    joint = {};
    setupValid = false;
}

void JointedMachinePart::OnPoseRestored(int /*mode*/) {
    if (!setupValid) {
        return;
    }
    // Asked once and used at both ends, so the contact handler is left on for a working part and
    // off for an idle one.
    const bool working = IsEnabledInMachineState();
    if (working) {
        SetKindHandlerActive(true);
    }
    joint->targetVelocity = {};
    joint->targetAngularVelocity = {};
    seekingRestAfterLoad = false;
    // The machine's own body holds the poses of the parts nested in it, so the part goes back to its set-up pose here,
    // the drive's target with it: a drive still aiming at the old pose would swing it straight back there.
    SnapToPosition(true, setUpPosition);
    // After the snap, since the lock goes by the position the leg now has.
    if (support.isSupportMaster) {
        support.LockByPosition(false);
    }
    SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
    if (!working) {
        SetKindHandlerActive(false);
    }
}

void JointedMachinePart::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    if (!setupValid) {
        return;
    }
    // Contacts are heard only while the part works, so an idle machine costs nothing per step; and outside its states
    // by a part that a load put back, until they tell whether it rests on its own machine.
    const bool enabled = IsEnabledInMachineState();
    // A part that starts work is moved by its drive again, so the search for a resting contact
    // after a load is called off.
    if (enabled) {
        seekingRestAfterLoad = false;
    }
    SetKindHandlerActive(enabled || seekingRestAfterLoad);
    if (!enabled) {
        // Its steps stop with the state: a part still moving would keep its speed past its limits, as a boom raised
        // while the machine leaves work would rise on over its top. It holds where it stands instead, and one that
        // rests on its own machine or the load on its bed, as a boom let down onto that load, rests on as it did:
        // held stiffly there it would push the machine about, and off its wheels as it brakes.
        joint->targetVelocity = {};
        joint->targetAngularVelocity = {};
        if (drive.RestsOnOwnBody()) {
            drive.HoldOnOwnBody();
        } else {
            SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
        }
    }
}

// Working parts pass contacts to the drive. Outside their states contacts matter only during the
// search after a load, and are otherwise ignored.
void JointedMachinePart::HandleStay(const Collision& collision) {
    if (IsEnabledInMachineState()) {
        drive.HandleStay(collision);
        return;
    }
    // Saved while it rested on its own machine out of its states, as a boom let down on the load as the truck left
    // work, a part comes back from the load on the stiff hold, and pushes the machine about as it did before it
    // rested softly. Its first contacts with its own machine in the way of its motion tell that it rests there again.
    if (seekingRestAfterLoad && drive.StoppedByOwnMachine(collision)) {
        // One matching contact settles it: the search ends and the handler goes off again, so the
        // idle part stops listening.
        seekingRestAfterLoad = false;
        SetKindHandlerActive(false);
        drive.HoldOnOwnBody();
    }
}

// The relay of this part's kind sends stay messages alone.
void JointedMachinePart::HandleEnter(const Collision& /*collision*/) {}
void JointedMachinePart::HandleExit(const Collision& /*collision*/) {}

void JointedMachinePart::WriteSaveState() {
    auto state = std::make_shared<JointedPartSaveState>();
    // Put in place before the base call, so that the base finds this part's own kind of state
    // there.
    saveState = state;
    MachineComponent::WriteSaveState();
    state->position = position;
    state->locked = support.IsLocked();
    state->toggleState = toggleState;
}

// A state that is absent or of another kind leaves the position, the toggle and the lock
// untouched.
void JointedMachinePart::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const JointedPartSaveState*>(saveState.get());
    if (!state) {
        return;
    }
    // Stored here as well as by the snap, because the snap returns early on a part that is not set
    // up and the loaded position would be lost.
    position = state->position;
    SnapToPosition(false, position);
    seekingRestAfterLoad = setupValid;
    toggleState = state->toggleState;
    if (setupValid) {
        MeasurePosition();
    }
    if (support.isSupportMaster) {
        // The stored lock of the leg itself is not applied: it follows the position it came back at.
        support.LockByPosition(true);
        // Has to follow LockByPosition: ground contact is given back only to a leg that is locked
        // again.
        support.RestoreGroundContact(state->locked);
    }
}

// Compares the pose that `position` calls for with what the joint, the frames and the transform
// hold, and logs each pair under a fixed index. It changes nothing and covers linear parts only.
void JointedMachinePart::LogFrameCheck() {
    if (!IsLinear() || !setupValid || !joint || !connectedTransform) {
        return;
    }
    const auto rotations = [](int index, const Quaternion& stored, const Quaternion& now) {
        const bool agree = Quaternion::Angle(stored, now) <= kFrameAngleTolerance;
        Log::Info("frame check {}: {} against {}: {}", index, stored.EulerAngles(), now.EulerAngles(),
                  agree ? "agrees" : "differs");
    };
    const auto points = [](int index, const Vector3& stored, const Vector3& now) {
        const bool agree = Vector3::Distance(stored, now) <= kFramePointTolerance;
        Log::Info("frame check {}: {} against {}: {}", index, stored, now, agree ? "agrees" : "differs");
    };
    // The expected values repeat the formulas of SnapToPosition for a linear part, so a change
    // there has to be made here too.
    const Vector3 expectedTarget{Mathf::Lerp(-minLimit, -maxLimit, position), 0, 0};
    const Quaternion frameWorld = connectedTransform->Rotation() * jointFrameInConnected;
    const Vector3 expectedAnchor = anchorInConnected - jointFrameInConnected * expectedTarget;
    const Vector3 expectedWorld = connectedTransform->TransformPoint(expectedAnchor);
    rotations(0, jointFrameInConnected, jointFrameNow);
    points(1, expectedTarget, joint->targetPosition);
    rotations(2, frameWorld, connectedTransform->Rotation() * jointFrameNow);
    rotations(3, frameWorld * bodyInJointFrame, GetTransform().Rotation());
    points(4, expectedAnchor, anchorInConnectedNow);
    points(5, expectedWorld, connectedTransform->TransformPoint(anchorInConnectedNow));
    // The part's origin can stand for the anchor, since Validate refuses an anchor placed
    // elsewhere.
    points(6, expectedWorld, GetTransform().Position());
}

// Lists what content sets. What Setup works out, such as the range, the frames, the links to
// parent and child and the measured position, is left out. The names are plain strings, so
// renaming a member does not rename its field.
void JointedMachinePart::DescribeFields(FieldTable<JointedMachinePart>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("joint", &JointedMachinePart::joint);
    fields.Add("body", &JointedMachinePart::body);
    fields.Add("canMove", &JointedMachinePart::canMove);
    fields.Add("axisName", &JointedMachinePart::axisName);
    fields.Add("alternateAxisName", &JointedMachinePart::alternateAxisName);
    fields.Add("invertInLayout1", &JointedMachinePart::invertInLayout1);
    fields.Add("invertInLayout2", &JointedMachinePart::invertInLayout2);
    fields.Add("invertAxis", &JointedMachinePart::invertAxis);
    fields.Add("controlIcons", &JointedMachinePart::controlIcons);
    fields.Add("setUpBodyInertia", &JointedMachinePart::setUpBodyInertia);
    fields.Add("centerOfMass", &JointedMachinePart::centerOfMass);
    fields.Add("motionKind", &JointedMachinePart::motionKind);
    fields.Add("minLimit", &JointedMachinePart::minLimit);
    fields.Add("maxLimit", &JointedMachinePart::maxLimit);
    fields.Add("positionSpring", &JointedMachinePart::positionSpring);
    fields.Add("velocityDamper", &JointedMachinePart::velocityDamper);
    fields.Add("velocityMaxForce", &JointedMachinePart::velocityMaxForce);
    fields.Add("acceleration", &JointedMachinePart::acceleration);
    fields.Add("counterAcceleration", &JointedMachinePart::counterAcceleration);
    fields.Add("maxSpeed", &JointedMachinePart::maxSpeed);
    fields.Add("slowZone", &JointedMachinePart::slowZone);
    fields.Add("slowZoneReduction", &JointedMachinePart::slowZoneReduction);
    fields.Add("parentMinToExtend", &JointedMachinePart::parentMinToExtend);
    fields.Add("childMinToExtend", &JointedMachinePart::childMinToExtend);
    // Overwritten by the child's Validate, unless `keepChildRetractLimit` is set.
    fields.Add("childMaxToRetract", &JointedMachinePart::childMaxToRetract);
    // Holds as written only for a part hung straight on the machine; under another jointed part
    // Validate replaces it.
    fields.Add("parentMaxToRetract", &JointedMachinePart::parentMaxToRetract);
    fields.Add("keepChildRetractLimit", &JointedMachinePart::keepChildRetractLimit);
    fields.Add("followCurve", &JointedMachinePart::followCurve);
    fields.Add("snapOnRequest", &JointedMachinePart::snapOnRequest);
    fields.Add("requestPosition", &JointedMachinePart::requestPosition);
    fields.Add("jointAxis", &JointedMachinePart::jointAxis);
    fields.Add("jointSecondaryAxis", &JointedMachinePart::jointSecondaryAxis);
    fields.Add("orderedParts", &JointedMachinePart::orderedParts);
    fields.Add("scaleChainMass", &JointedMachinePart::scaleChainMass);
    fields.Add("chainMassDivisor", &JointedMachinePart::chainMassDivisor);
    fields.Add("keepAnchorAttached", &JointedMachinePart::keepAnchorAttached);
    fields.Add("holdBoost", &JointedMachinePart::holdBoost);
    fields.Add("applyBoost", &JointedMachinePart::applyBoost);
    fields.Add("boostHoldTime", &JointedMachinePart::boostHoldTime);
    fields.Add("boostSlowZoneFactor", &JointedMachinePart::boostSlowZoneFactor);
    fields.Add("boostSpeedFactor", &JointedMachinePart::boostSpeedFactor);
    fields.Add("boostAccelerationFactor", &JointedMachinePart::boostAccelerationFactor);
    fields.Add("tipLimitMask", &JointedMachinePart::tipLimitMask);
    fields.Add("tipMinDistance", &JointedMachinePart::tipMinDistance);
    fields.Add("useTipTransform", &JointedMachinePart::useTipTransform);
    fields.Add("tipTransform", &JointedMachinePart::tipTransform);
    fields.Add("limitWorldAngle", &JointedMachinePart::limitWorldAngle);
    fields.Add("maxWorldAngle", &JointedMachinePart::maxWorldAngle);
    fields.Add("minWorldAngle", &JointedMachinePart::minWorldAngle);
    fields.Add("blockAtWorldLimit", &JointedMachinePart::blockAtWorldLimit);
    fields.Add("worldLimitSense", &JointedMachinePart::worldLimitSense);
    fields.Add("ignoreContacts", &JointedMachinePart::ignoreContacts);
    fields.Add("rawNormalToParent", &JointedMachinePart::rawNormalToParent);
    fields.Add("useCondition", &JointedMachinePart::useCondition);
    // May name any object here; Setup finds out whether it really is a part condition.
    fields.Add("conditionSource", &JointedMachinePart::conditionSource);
    fields.Add("restPositionMode", &JointedMachinePart::restPositionMode);
    fields.Add("workPositionMode", &JointedMachinePart::workPositionMode);
    fields.Add("workPosition", &JointedMachinePart::workPosition);
    fields.Add("snapToStoredPosition", &JointedMachinePart::snapToStoredPosition);
    fields.Add("storedPosition", &JointedMachinePart::storedPosition);
    fields.Add("positionTolerance", &JointedMachinePart::positionTolerance);
    fields.Add("skipStateCheck", &JointedMachinePart::skipStateCheck);
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &JointedMachinePart::soundLink);
    fields.Flatten(&JointedMachinePart::support);
    fields.Flatten(&JointedMachinePart::hints);
}

SITEWORK_MACHINE_PART(JointedMachinePart);

} // namespace sitework
