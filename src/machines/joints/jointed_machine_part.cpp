// A boom, stick, bucket, slew or leg: a machine part on its own body, hung on a configurable joint from the machine
// body or from another jointed part, and driven by the player along its one free axis.
#include "machines/joints/jointed_machine_part.h"

#include "data/localization/localization.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/math/format.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/core/machine_services.h"
#include "machines/joints/i_part_condition.h"
#include "machines/joints/jointed_part_save_state.h"
#include "texts/joints.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

#include <cmath>

namespace sitework {

namespace {

/// Input below this is noise: a rotary part reads a finer stick than a linear one.
constexpr float kRotaryInputThreshold = 0.02f;
constexpr float kLinearInputThreshold = 0.2f;
/// A target counts as reached within this share of the travel.
constexpr float kArrivalTolerance = 0.01f;
constexpr float kFullTurn = 360;
/// Contacts of the part's own body block it when they push this hard across its motion.
constexpr float kContactThreshold = 0.3f;
/// A contact whose push runs along the normal by more than this counts at the front.
constexpr float kFrontContact = -0.7f;
constexpr float kTipInputThreshold = 0.2f;
constexpr int kTipLimitExtending = 2;
constexpr int kTipLimitRetracting = 4;
constexpr float kConditionNoticeSeconds = 3.0f;
// The notices, as the HUD's toasts take them.
constexpr int kConditionToastKind = -78;
constexpr int kRestToastKind = -20;
constexpr int kToastStyle = 1;
constexpr float kRestToastSeconds = 2.0f;
// An input held into the machine's own body for this long is told why nothing moves, at most every few seconds.
constexpr float kOwnBodyBlockSeconds = 0.75f;
constexpr float kOwnBodyNoticeSeconds = 4.0f;
/// Share of its travel under which a part pushed into its own machine counts as stalled.
constexpr float kOwnBodyStallTravel = 0.01f;
constexpr int kOwnBodyToastKind = -79;
// A support group that stands still short of the ground shows where its legs go, then gives up and goes back.
constexpr float kSupportPreviewSeconds = 2.0f;
constexpr float kSupportToggleSeconds = 4.0f;
/// A contact whose normal points this much along the machine's up comes from above.
constexpr float kFromAbove = 0.7f;
constexpr int kTransportPreviewGroup = 2;
// The arrow hints: their colour and how far they stand off the part.
constexpr Color kHintColor{1.0f, 0.69f, 0.13f, 1.0f};
constexpr float kLinearHintGap = 0.4f;
constexpr float kRotaryHintReach = 0.5f;
constexpr float kEndlessHintStep = 0.1f;
constexpr const char* kHintName = "Axis Hint ";
// Frame checks: what counts as agreeing.
constexpr float kFrameAngleTolerance = 0.1f;
constexpr float kFramePointTolerance = 0.01f;

/// The signed turn of q about the x axis, in degrees, within -180..180, with `Quaternion::Euler`'s sense.
float TurnAboutX(const Quaternion& q) {
    static const float sense = Quaternion::Euler(90, 0, 0).x > 0 ? 1.0f : -1.0f;
    return JointedMachinePart::WrapAngle(2 * std::atan2(sense * q.x, q.w) * Mathf::kRad2Deg);
}

/// An angle from the lower limit, in degrees, brought into the travel: an endless part's within one turn, a limited
/// part's centred on the middle of its range, whatever the range, so that the travel maps one to one.
float AngleInTravel(float fromLower, float range, bool hasLimits) {
    if (!hasLimits) {
        return Mathf::Repeat(fromLower, kFullTurn);
    }
    const float half = range * 0.5f;
    return JointedMachinePart::WrapAngle(fromLower - half) + half;
}

Vector3 Direction(const Transform& transform, const Vector3& local) {
    return transform.TransformDirection(local).Normalized();
}

} // namespace

float JointedMachinePart::WrapAngle(float degrees) {
    while (degrees > 180) {
        degrees -= kFullTurn;
    }
    while (degrees < -180) {
        degrees += kFullTurn;
    }
    return degrees;
}

void JointedMachinePart::Setup() {
    condition = {};
    if (conditionSource) {
        condition = Ref<IPartCondition>(dynamic_cast<IPartCondition*>(conditionSource.Get()));
        if (!condition) {
            Log::Error(GetGameObject(), "The condition of jointed part '{}' is no part condition", Name());
        }
    }
    if (setUpBodyInertia && HasPartBody()) {
        GetPartBody()->SetInertiaTensor({1, 1, 1});
        GetPartBody()->SetInertiaTensorRotation(Quaternion::Identity());
    }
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
    activeAxisName.clear();
    RegisterInputAxis();
    if (hasPendingAttachRotation) {
        SnapToPosition(true, PositionFromRotation(nullptr, pendingAttachRotation));
        hasPendingAttachRotation = false;
    } else if (!childPart) {
        StorePoseInMachine(*this);
    }
    bool known = false;
    const float rest = NamedPosition(restPositionMode, storedPosition, known);
    if (known) {
        restPosition = rest;
    }
    hasHighlightMesh = static_cast<bool>(highlightMesh);
    if (hasHighlightMesh) {
        const Transform& machineTransform = GetMachine().GetBodyTransform();
        const Transform& mesh = highlightMesh->GetTransform();
        highlightLocalPosition = machineTransform.InverseTransformPoint(mesh.Position());
        highlightLocalRotation = Quaternion::Inverse(machineTransform.Rotation()) * mesh.Rotation();
    }
    if (isSupportMaster) {
        MeasureSupportHeights();
        JoinSupportGroup();
        GetMachine().Parts().RegisterTogglePart(Ref<IJointedPart>(this));
        if (MeasurePosition() >= lockPosition) {
            SetLocked(true); // set up standing on its legs
        }
    }
}

std::vector<std::string> JointedMachinePart::Validate() {
    std::vector<std::string> problems;
    setupValid = true;
    auto problem = [&](std::string text) {
        problems.push_back(std::move(text));
        setupValid = false;
    };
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
    if (IsLinear() && !hasLimits) {
        problem("a linear part needs limits");
    }
    parentPart = {};
    if (connectedTransform) {
        parentPart = connectedTransform->GetGameObject().GetComponent<JointedMachinePart>();
    } else {
        problem("it has nothing to hang on");
    }
    if (parentPart) {
        parentPart->childPart = this;
        if (!parentPart->keepChildRetractLimit) {
            parentPart->childMaxToRetract = 1 - parentMinToExtend;
        }
        parentMaxToRetract = 1 - parentPart->childMinToExtend;
        if (parentPart->order >= order) {
            problem("it hangs on a part that is ticked after it");
        }
    }
    return problems;
}

void JointedMachinePart::ComputeJointFrames() {
    const Transform& own = GetTransform();
    const Vector3 axis = Direction(own, joint->Axis());
    const Vector3 secondary = Direction(own, joint->SecondaryAxis());
    const Vector3 normal = Vector3::Cross(axis, secondary).Normalized();
    const Quaternion jointFrameWorld = Quaternion::LookRotation(normal, secondary);
    bodyInJointFrame = Quaternion::Inverse(jointFrameWorld) * own.Rotation();
    jointFrameInConnected = Quaternion::Inverse(connectedTransform->Rotation()) * jointFrameWorld;
    jointFrameNow = jointFrameInConnected;
    anchorInConnected = connectedTransform->InverseTransformPoint(own.TransformPoint(joint->Anchor()));
    anchorInConnectedNow = anchorInConnected;
    if (!IsLinear()) {
        range = hasLimits ? maxLimit - minLimit : kFullTurn;
    }
    MeasurePosition();
}

void JointedMachinePart::RefreshFrames() {
    const Transform& own = GetTransform();
    jointFrameNow =
        Quaternion::Inverse(connectedTransform->Rotation()) * own.Rotation() * Quaternion::Inverse(bodyInJointFrame);
    anchorInConnectedNow = connectedTransform->InverseTransformPoint(own.TransformPoint(joint->Anchor()));
}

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
            joint->linearLimit.limit = std::max(maxLimit, -minLimit);
        }
    } else {
        joint->angularXMotion = driven;
        if (hasLimits) {
            // The joint's angle runs against the part's.
            joint->lowAngularXLimit.limit = -maxLimit;
            joint->highAngularXLimit.limit = -minLimit;
        }
    }
}

void JointedMachinePart::SetDriveMode(DriveMode mode, float damper, float maxForce) {
    if (mode == driveMode) {
        return;
    }
    JointDrive& drive = IsLinear() ? joint->xDrive : joint->angularXDrive;
    switch (mode) {
    case DriveMode::Velocity:
        drive = {0, damper, maxForce};
        if (driveMode == DriveMode::Position && body) {
            if (IsLinear()) {
                body->AddRelativeForce(joint->targetVelocity);
            } else {
                body->AddRelativeTorque(joint->targetAngularVelocity);
            }
        }
        break;
    case DriveMode::Position: drive = {positionSpring, damper, maxForce}; break;
    case DriveMode::Unapplied: drive.positionSpring = 0; break;
    }
    driveMode = mode;
}

void JointedMachinePart::RegisterInputAxis() {
    IMachineInput* mapper = MachineInput::Get().axes;
    if (mapper && !activeAxisName.empty()) {
        mapper->UnregisterAxis(activeAxisName);
    }
    activeAxisName = MachineInput::Get().controlLayout == 1 ? alternateAxisName : axisName;
    if (mapper) {
        mapper->RegisterAxis(activeAxisName);
    }
}

float JointedMachinePart::AngleFromTarget() const {
    // The joint's target is the connected body's turn against the part, so the part's angle from the joint's zero is
    // its negative. Measured signed, an angle is never mistaken for its mirror beyond a half turn.
    return AngleInTravel(-TurnAboutX(joint->targetRotation) - minLimit, range, hasLimits);
}

Vector3 JointedMachinePart::LinearOffset() const {
    return Quaternion::Inverse(jointFrameNow) * (anchorInConnected - anchorInConnectedNow);
}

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

float JointedMachinePart::ReadInput() const {
    const MachineInput& source = MachineInput::Get();
    if (!source.axes || activeAxisName.empty()) {
        return 0;
    }
    const bool inverted = source.controlLayout == 1 ? invertInLayout1 : source.controlLayout == 2 && invertInLayout2;
    const float value = source.axes->GetAxis(activeAxisName, inverted);
    return invertAxis ? -value : value;
}

void JointedMachinePart::Step() {
    if (!setupValid || !joint || !connectedTransform) {
        return;
    }
    ApplyChainMass();
    if (inSupportGroup && GetMachine().HasJointMoved()) {
        ApplySupportReaction();
    }
    if (isSupportMaster) {
        UpdateSupportGroup();
    }
    if (useCondition && condition) {
        conditionMet = condition->IsMet();
        if (!conditionMet) {
            ReturnToRest();
        }
    }
    RefreshFrames();
    if (!canMove) {
        blockedForward = true;
        blockedBackward = true;
    }
    if (limitWorldAngle && !IsLinear()) {
        ApplyWorldAngleLimit();
    }
    if (IsLinear()) {
        DriveLinear();
    } else {
        DriveRotary();
    }
    contactThisStep = false;
    groupBlocked = false;
}

void JointedMachinePart::ApplyChainMass() {
    if (!scaleChainMass || parentPart || chainMassApplied || chainMassDivisor == 0) {
        return;
    }
    // Each part is lighter than the one it hangs on by the divisor; the children's own masses are not used.
    float mass = body->Mass() / chainMassDivisor;
    for (JointedMachinePart* part = this; part; part = part->childPart.Get()) {
        if (part->body) {
            part->body->SetMass(mass);
        }
        part->chainMassApplied = true;
        mass /= chainMassDivisor;
    }
}

void JointedMachinePart::ApplyWorldAngleLimit() {
    const Vector3 euler = GetTransform().Rotation().EulerAngles();
    const Vector3 axis = joint->Axis();
    float angle = 0;
    if (axis == Vector3::Right() || axis == -Vector3::Right()) {
        angle = euler.x;
    } else if (axis == Vector3::Up() || axis == -Vector3::Up()) {
        angle = euler.y;
    } else if (axis == Vector3::Forward() || axis == -Vector3::Forward()) {
        angle = euler.z;
    }
    angle = WrapAngle(angle);
    const bool above = angle > maxWorldAngle;
    if (!above && angle >= minWorldAngle) {
        return;
    }
    const float overshoot = above ? angle - maxWorldAngle : angle - minWorldAngle;
    SnapToPosition(false, Mathf::InverseLerp(0, range, currentAngle - overshoot));
    if (blockAtWorldLimit) {
        (above == worldLimitSense ? blockedBackward : blockedForward) = true;
    }
}

void JointedMachinePart::UpdateBoost(float& speedLimit, float& accelerationRate) {
    if (!holdBoost) {
        return;
    }
    const auto sharesBoost = [this](const Ref<JointedMachinePart>& other) {
        return other && other->boosting && other->activeAxisName == activeAxisName;
    };
    if (sharesBoost(parentPart) || sharesBoost(childPart)) {
        boosting = true;
    } else {
        boostTimer += Time::DeltaTime();
        boosting = boostTimer >= boostHoldTime;
    }
    if (boosting && applyBoost) {
        speedLimit *= boostSpeedFactor;
        accelerationRate *= boostAccelerationFactor;
    }
}

void JointedMachinePart::LimitTipSpeed(float input) {
    const bool limited = (input > kTipInputThreshold && (tipLimitMask & kTipLimitExtending) != 0) ||
                         (input < -kTipInputThreshold && (tipLimitMask & kTipLimitRetracting) != 0);
    const Transform* tip = useTipTransform && tipTransform ? tipTransform.Get()
                           : tipPart                       ? &tipPart->GetTransform()
                                                           : nullptr;
    if (!limited || boosting || !tip) {
        return;
    }
    const Vector3 reach = tip->Position() - GetTransform().Position();
    const float length = reach.Magnitude();
    if (length > tipMinDistance && Time::DeltaTime() > 0) {
        const float turnRate = Vector3::Angle(lastTipVector, reach) * (1 / Mathf::kRad2Deg) / Time::DeltaTime();
        const float tipSpeed = turnRate * length;
        if (tipSpeed > maxSpeed) {
            const float most = maxSpeed * maxSpeed / tipSpeed;
            Vector3& velocity = joint->targetAngularVelocity;
            velocity = {Mathf::Clamp(velocity.x, -most, most), Mathf::Clamp(velocity.y, -most, most),
                        Mathf::Clamp(velocity.z, -most, most)};
        }
    }
    lastTipVector = reach;
}

void JointedMachinePart::CheckArrival() {
    if (targetPosition == kNoTarget || position <= targetPosition - kArrivalTolerance ||
        position >= targetPosition + kArrivalTolerance) {
        return;
    }
    movingForward = false;
    movingBackward = false;
    targetPosition = kNoTarget;
    if (isSupportMaster && position >= lockPosition) {
        RunPendingChainLock();
    }
    if (ArrivalCallback callback = std::move(onTargetReached)) {
        onTargetReached = nullptr;
        callback();
    }
}

float JointedMachinePart::SlowZoneFactor(bool forward) const {
    if (!hasLimits) {
        return 1;
    }
    const float share =
        forward ? Mathf::InverseLerp(1 - slowZone, 1, position) : Mathf::InverseLerp(slowZone, 0, position);
    return Mathf::Lerp(1, 1 - slowZoneReduction, share);
}

bool JointedMachinePart::MayExtend() const {
    for (const Ref<JointedMachinePart>& part : orderedParts) {
        if (part && part->position < position - kArrivalTolerance) {
            return false; // it leads this one out
        }
    }
    return !(parentPart && parentPart->position < parentMinToExtend) &&
           !(childPart && childPart->position < childMinToExtend);
}

bool JointedMachinePart::MayRetract() const {
    for (const Ref<JointedMachinePart>& part : orderedParts) {
        if (part && part->position > position + kArrivalTolerance) {
            return false; // it trails this one in
        }
    }
    return !(childPart && childPart->position > childMaxToRetract) &&
           !(parentPart && parentPart->position > parentMaxToRetract);
}

void JointedMachinePart::DriveRotary() {
    if (driveMode == DriveMode::Velocity) {
        // While it moves the held pose follows the body, so that holding afterwards keeps what was reached.
        joint->targetRotation = Quaternion::Inverse(jointFrameNow) * jointFrameInConnected;
    }
    MeasurePosition();
    if (parentPart && followCurve.Length() > 0) {
        if (const float least = followCurve.Evaluate(parentPart->position); least > position) {
            SetNormalizedTarget(nullptr, least);
        }
    }
    const float g = joint->targetAngularVelocity.x;
    float input = 0;
    if (!useCondition || conditionMet) {
        input = ReadInput();
    } else if (ReadInput() != 0 && Time::Now() > nextConditionNoticeTime) {
        nextConditionNoticeTime = Time::Now() + kConditionNoticeSeconds;
        if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
            hud->ShowToast(Localization::GetText(text::kPartConditionUnmet), kConditionToastKind, kToastStyle,
                           kConditionNoticeSeconds);
        }
    }
    if (IsInputLocked()) {
        input = 0; // a standing leg moves only by toggles and targets
    }
    if (input == 0) {
        boostTimer = 0;
    }
    CheckArrival();
    if (isSupportMaster && pendingChainLock && position >= lockPosition) {
        movingForward = false;
        movingBackward = false;
        targetPosition = kNoTarget;
        RunPendingChainLock();
    }
    const float e = movingForward ? 1.0f : movingBackward ? -1.0f : input;
    isDriving = false;
    float f = 1;
    float c = 0;
    if (e > kRotaryInputThreshold && !blockedForward) {
        StartMovingToRelease(true);
        if (MayExtend()) {
            RunPendingChainLock();
            isDriving = true;
            f = SlowZoneFactor(true);
            c = acceleration + (g < 0 && !(boosting && applyBoost) ? counterAcceleration : 0);
        }
    } else if (e < -kRotaryInputThreshold && !blockedBackward) {
        StartMovingToRelease(false);
        if (MayRetract()) {
            isDriving = true;
            f = SlowZoneFactor(false);
            c = -acceleration - (g > 0 && !(boosting && applyBoost) ? counterAcceleration : 0);
        }
    }
    float limit = f * maxSpeed * std::abs(e);
    const float dt = Time::FixedDeltaTime();
    if (isDriving) {
        UpdateBoost(limit, c);
        const float v = Mathf::Clamp(g + std::abs(e) * c * dt, -limit, limit);
        joint->targetAngularVelocity = {v, 0, 0};
        SetDriveMode(DriveMode::Velocity, velocityDamper, velocityMaxForce);
    } else {
        joint->targetAngularVelocity = {Brake(g, limit), 0, 0};
    }
    TellWhenHeldAgainstOwnBody(input, kRotaryInputThreshold);
    blockedForward = false;
    blockedBackward = false;
    if (keepAnchorAttached) {
        Transform& own = GetTransform();
        own.SetPosition(connectedTransform->TransformPoint(anchorInConnected) - own.Rotation() * joint->Anchor());
    }
    LimitTipSpeed(e);
}

float JointedMachinePart::Brake(float velocity, float limit) {
    const float dt = Time::FixedDeltaTime();
    float braked = velocity;
    if (velocity < 0) {
        braked = Mathf::Clamp(velocity + dt * counterAcceleration, -limit, 0.0f);
    } else if (velocity > 0) {
        braked = Mathf::Clamp(velocity - dt * counterAcceleration, 0.0f, limit);
    }
    boosting = false;
    movingToRelease = false;
    if (Mathf::Approximately(braked, 0)) {
        SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
    }
    return braked;
}

void JointedMachinePart::DriveLinear() {
    const Vector3 offset = LinearOffset();
    const float x = offset.x;
    position = Mathf::InverseLerp(-minLimit, -maxLimit, x);
    if (driveMode == DriveMode::Velocity) {
        joint->targetPosition = offset;
    }
    const float g = joint->targetVelocity.x;
    const float input = (!useCondition || conditionMet) && !IsInputLocked() ? ReadInput() : 0.0f;
    if (input == 0) {
        boostTimer = 0;
    }
    CheckArrival();
    const float e = movingForward ? 1.0f : movingBackward ? -1.0f : input;
    isDriving = false;
    float f = 1;
    float c = 0;
    // The joint's x runs against the travel: forward is a negative target velocity.
    if (e > kLinearInputThreshold && !blockedForward && x >= -maxLimit) {
        StartMovingToRelease(true);
        if (MayExtend()) {
            RunPendingChainLock();
            isDriving = true;
            f = SlowZoneFactor(true);
            c = -acceleration - (g > 0 ? counterAcceleration : 0);
        }
    } else if (e < -kLinearInputThreshold && !blockedBackward && x <= -minLimit) {
        StartMovingToRelease(false);
        if (MayRetract()) {
            isDriving = true;
            f = SlowZoneFactor(false);
            c = acceleration + (g < 0 ? counterAcceleration : 0);
        }
    }
    float limit = f * maxSpeed * std::abs(e);
    const float dt = Time::FixedDeltaTime();
    if (isDriving) {
        UpdateBoost(limit, c);
        joint->targetVelocity = {Mathf::Clamp(g + c * dt, -limit, limit), 0, 0};
        SetDriveMode(DriveMode::Velocity, velocityDamper, velocityMaxForce);
    } else {
        joint->targetVelocity = {Brake(g, limit), 0, 0};
    }
    TellWhenHeldAgainstOwnBody(input, kLinearInputThreshold);
    blockedForward = false;
    blockedBackward = false;
}

void JointedMachinePart::TellWhenHeldAgainstOwnBody(float input, float threshold) {
    // The contact need not set a blocking flag: a boom pressed sideways into the cab simply stalls the chain.
    const bool pushing = std::abs(input) > threshold && againstOwnBody;
    againstOwnBody = false;
    if (!pushing) {
        ownBodyBlockTime = 0;
        return;
    }
    if (ownBodyBlockTime == 0) {
        ownBodyBlockStart = position;
    }
    ownBodyBlockTime += Time::FixedDeltaTime();
    float moved = std::abs(position - ownBodyBlockStart);
    if (!hasLimits) {
        moved = std::min(moved, 1 - moved); // an endless part wraps round
    }
    if (moved > kOwnBodyStallTravel) {
        ownBodyBlockTime = 0;
        return;
    }
    if (ownBodyBlockTime < kOwnBodyBlockSeconds || Time::Now() < nextOwnBodyNoticeTime) {
        return;
    }
    nextOwnBodyNoticeTime = Time::Now() + kOwnBodyNoticeSeconds;
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowToast(Localization::GetText(text::kPartAgainstOwnBody), kOwnBodyToastKind, kToastStyle,
                       kOwnBodyNoticeSeconds);
    }
}

void JointedMachinePart::SetNormalizedTarget(ArrivalCallback onArrived, float x) {
    if (x < 0 || x > 1) {
        Log::Info("Jointed part '{}' ignores the target {}, outside its travel", Name(), x);
        return;
    }
    if (x == position) {
        movingForward = false;
        movingBackward = false;
        return;
    }
    onTargetReached = std::move(onArrived);
    targetPosition = x;
    if (position > x + kArrivalTolerance) {
        movingBackward = true;
        movingForward = false;
    } else if (position < x - kArrivalTolerance) {
        movingForward = true;
        movingBackward = false;
    }
}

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

void JointedMachinePart::ToggleBetweenPositions(ArrivalCallback onArrived, bool onlyThis) {
    bool known = false;
    const bool toRest = toggleState == kAtWork || (toggleState == kNeverToggled && locked);
    const float target = toRest ? NamedPosition(restPositionMode, storedPosition, known)
                                : NamedPosition(workPositionMode, workPosition, known);
    if (known) {
        SetNormalizedTarget(std::move(onArrived), target);
        toggleState = toRest ? kAtRest : kAtWork;
    }
    if (!onlyThis && parentPart) {
        parentPart->ToggleBetweenPositions(nullptr, false);
    }
}

void JointedMachinePart::SetToggleState(int state, ArrivalCallback onArrived, bool onlyThis) {
    if (toggleState != state) {
        ToggleBetweenPositions(std::move(onArrived), onlyThis);
    } else if (onArrived) {
        onArrived();
    }
}

bool JointedMachinePart::IsStowed() const {
    if (skipStateCheck || std::abs(position - storedPosition) <= positionTolerance) {
        return true;
    }
    // An endless part wraps round: 0.97 stands next to 0.
    const float wrapped = position + storedPosition;
    return !hasLimits && wrapped > 1 - positionTolerance && wrapped < 1 + positionTolerance;
}

bool JointedMachinePart::AllowsState(int state) {
    return state != Machine::kDriving || isSupportMaster || inSupportGroup || IsStowed();
}

Ref<GameObject> JointedMachinePart::GetPreviewObject() {
    return highlightMesh ? Ref<GameObject>(&highlightMesh->GetGameObject()) : Ref<GameObject>();
}

void JointedMachinePart::ShowBlockedPreview() {
    // A refusing part without a tip part has no chain to show.
    for (JointedMachinePart* part = tipPart.Get(); part; part = part->parentPart.Get()) {
        if (part->hasHighlightMesh) {
            part->ShowTransportGhost();
        }
    }
}

std::string JointedMachinePart::GetRefusalText() {
    return Localization::GetText(text::kArmNotStowed);
}

void JointedMachinePart::CollectBlockingJoints(std::vector<Ref<IJointedPart>>& joints) {
    if (parentPart) {
        parentPart->CollectBlockingJoints(joints);
    }
    if (!IsStowed()) {
        joints.push_back(Ref<IJointedPart>(this));
    }
}

void JointedMachinePart::GetPoseAtPosition(float x, Vector3& worldPosition, Quaternion& rotation) const {
    const Quaternion connected = connectedTransform->Rotation();
    if (IsLinear()) {
        rotation = connected * jointFrameInConnected * bodyInJointFrame;
        worldPosition = connectedTransform->TransformPoint(
            anchorInConnected - jointFrameInConnected * Vector3{Mathf::Lerp(-minLimit, -maxLimit, x), 0, 0});
        return;
    }
    const Quaternion target = Quaternion::Euler(-(minLimit + Mathf::Lerp(0, range, x)), 0, 0);
    rotation = connected * (jointFrameInConnected * Quaternion::Inverse(target)) * bodyInJointFrame;
    worldPosition = connectedTransform->TransformPoint(anchorInConnected) - rotation * joint->Anchor();
}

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
    if (body) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    position = x;
    if (propagate && childPart) {
        childPart->SnapToPosition(true, childPart->position);
    }
}

void JointedMachinePart::SnapToRequestPosition() {
    if (snapOnRequest) {
        SnapToPosition(true, requestPosition);
    }
}

float JointedMachinePart::PositionFromRotation(const Transform* reference, const Quaternion& rotation) const {
    if (!reference) {
        reference = connectedTransform.Get();
    }
    if (!reference || IsLinear() || range == 0) {
        return position;
    }
    // The joint frame's turn against the connected body, as the joint's target would hold it, measured signed.
    const Quaternion turned =
        Quaternion::Inverse(reference->Rotation()) * rotation * Quaternion::Inverse(bodyInJointFrame);
    const Quaternion target = Quaternion::Inverse(turned) * jointFrameInConnected;
    return Mathf::InverseLerp(0, range, AngleInTravel(-TurnAboutX(target) - minLimit, range, hasLimits));
}

void JointedMachinePart::AttachToBody(GameObject& target, const Quaternion& rotation) {
    const Ref<Rigidbody> targetBody = target.GetComponent<Rigidbody>();
    if (!targetBody) {
        return;
    }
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

void JointedMachinePart::StorePoseInMachine(JointedMachinePart& tip) {
    if (snapToStoredPosition) {
        SnapToPosition(true, storedPosition);
    }
    const Transform& machineTransform = GetMachine().GetBodyTransform();
    startLocalPosition = machineTransform.InverseTransformPoint(GetTransform().Position());
    startLocalRotation = Quaternion::Inverse(machineTransform.Rotation()) * GetTransform().Rotation();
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
    groupBlocked = false;
    previewShown = false;
    autoToggled = false;
    groupTimer = 0;
    toggleState = kNeverToggled;
    movingForward = false;
    movingBackward = false;
    groundContact = false;
    targetPosition = kNoTarget;
    onTargetReached = nullptr;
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
        GetMachine().GetControlKind() == Machine::kImplement && isSupportMaster && IsEnabledInMachineState();
    if (snapToStoredPosition && !standingLeg) {
        SnapToPosition(false, storedPosition);
    }
    MeasurePosition();
    if (isSupportMaster) {
        LockByPosition(false);
    }
}

void JointedMachinePart::DetachFromBody() {
    if (isSupportMaster && GetMachineRef()) {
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
    joint = {};
    setupValid = false;
}

void JointedMachinePart::OnPoseRestored(int /*mode*/) {
    if (!setupValid) {
        return;
    }
    const bool working = IsEnabledInMachineState();
    if (working) {
        SetKindHandlerActive(true);
    }
    joint->targetVelocity = {};
    joint->targetAngularVelocity = {};
    SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
    if (!working) {
        SetKindHandlerActive(false);
    }
}

void JointedMachinePart::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    // Contacts are heard only while the part works, so an idle machine costs nothing per step.
    if (setupValid) {
        SetKindHandlerActive(IsEnabledInMachineState());
    }
}

void JointedMachinePart::ReturnToRest() {
    if (std::abs(position - restPosition) <= positionTolerance) {
        return;
    }
    const float wrapped = position + storedPosition;
    if (!hasLimits && wrapped > 1 - positionTolerance && wrapped < 1 + positionTolerance) {
        return;
    }
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowToast(Localization::GetText(text::kPartReturnsToRest), kRestToastKind, kToastStyle, kRestToastSeconds);
    }
    SetNormalizedTarget(nullptr, restPosition);
    toggleState = kAtRest;
}

void JointedMachinePart::HandleStay(const Collision& collision) {
    if (collision.contacts.empty()) {
        return;
    }
    // The engine's normal points at this body, away from what it touches: an obstacle ahead pushes back against the
    // motion, which the blocking test reads as a front contact.
    const ContactPoint& contact = collision.contacts.front();
    // The machine's own body in the way (a boom slewed low over the cab) stops the chain like anything else; the
    // parts it stops say so once their input has pushed into it for a moment.
    if (collision.collider && collision.collider->GetComponentInParent<Machine>().Get() == &GetMachine()) {
        for (JointedMachinePart* part = this; part; part = part->parentPart.Get()) {
            part->againstOwnBody = true;
        }
    }
    HandleContact(false, contact.point, contact.normal, contact.normal, kContactThreshold);
}

// The relay of this part's kind sends stay messages alone.
void JointedMachinePart::HandleEnter(const Collision& /*collision*/) {}
void JointedMachinePart::HandleExit(const Collision& /*collision*/) {}

void JointedMachinePart::HandleContact(bool fromTool, const Vector3& point, const Vector3& normal,
                                       const Vector3& direction, float threshold) {
    contactThisStep = true;
    if (ignoreContacts || !setupValid || !joint) {
        return;
    }
    const Transform& own = GetTransform();
    const Vector3 motion = Direction(own, IsLinear() ? joint->Axis() : joint->SecondaryAxis());
    const float across = Vector3::Dot(normal, motion);
    const float along = Vector3::Dot(direction, normal);
    bool front = false;
    bool back = false;
    if (across > threshold) {
        front = along <= kFrontContact;
        back = !front;
    } else if (across < -threshold) {
        front = along > kFrontContact;
        back = !front;
    }
    bool recognised = false;
    if (isSupportMaster) {
        recognised = HandleSupportContact(front, normal);
    } else if (front) {
        blockedForward = true;
        recognised = true;
    }
    if (inSupportGroup && !groundContact) {
        // A leg still in the air that pushes into something stops the whole group.
        bool stopped = false;
        if (recognised && movingForward) {
            blockedForward = true;
            stopped = true;
        } else if (movingBackward && back) {
            blockedBackward = true;
            stopped = true;
        }
        if (stopped) {
            if (supportMaster) {
                supportMaster->groupBlocked = true;
            }
            GetMachine().SetJointMoved(true);
        }
    }
    blockedBackward = blockedBackward || back;
    if (fromTool && (blockedForward || blockedBackward)) {
        joint->targetVelocity = {};
        joint->targetAngularVelocity = {};
        SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
    }
    if (!parentPart || (isSupportMaster && groundContact)) {
        return;
    }
    Vector3 passed = normal.Normalized();
    if (std::abs(across) > threshold && !IsLinear() && !rawNormalToParent) {
        passed = (connectedTransform->Rotation() * Quaternion::Inverse(own.Rotation())) * normal;
    }
    parentPart->HandleContact(false, point, passed, direction, kContactThreshold);
}

void JointedMachinePart::WriteSaveState() {
    auto state = std::make_shared<JointedPartSaveState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    state->position = position;
    state->locked = locked;
    state->toggleState = toggleState;
}

void JointedMachinePart::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const JointedPartSaveState*>(saveState.get());
    if (!state) {
        return;
    }
    position = state->position;
    SnapToPosition(false, position);
    toggleState = state->toggleState;
    if (setupValid) {
        MeasurePosition();
    }
    if (isSupportMaster) {
        // The stored lock of the leg itself is not applied: it follows the position it came back at.
        LockByPosition(true);
    }
}

// ---- Support groups ---------------------------------------------------------------------------------------------

void JointedMachinePart::MeasureSupportHeights() {
    const Transform& machineTransform = GetMachine().GetBodyTransform();
    ignoreSupport.resize(supportedParts.size(), false);
    supportHeights.assign(supportedParts.size(), 0.0f);
    const float base = machineTransform.TransformPoint(supportPoint).y;
    for (std::size_t i = 0; i < supportedParts.size(); ++i) {
        if (supportedParts[i] && !ignoreSupport[i]) {
            supportHeights[i] = machineTransform.TransformPoint(supportedParts[i]->supportPoint).y - base;
        }
    }
}

void JointedMachinePart::JoinSupportGroup() {
    supportGroupParts.clear();
    for (JointedMachinePart* part = this; part; part = part->parentPart.Get()) {
        part->inSupportGroup = true;
        part->supportMaster = this;
        supportGroupParts.emplace_back(part);
    }
}

bool JointedMachinePart::IsAnyGroupPartMoving() const {
    return std::any_of(supportGroupParts.begin(), supportGroupParts.end(),
                       [](const Ref<JointedMachinePart>& part) { return part && part->IsMoving(); });
}

bool JointedMachinePart::IsInputLocked() const {
    return (isSupportMaster && locked) || (inSupportGroup && supportMaster && supportMaster->locked);
}

void JointedMachinePart::UpdateSupportGroup() {
    if (!groundContact) {
        if (!groupBlocked && (IsAnyGroupPartMoving() || toggleState != kAtWork)) {
            previewShown = false;
            autoToggled = false;
            groupTimer = 0;
        } else {
            // Sent down, standing still, and not on the ground: show where it goes, then give up.
            if (groupTimer >= kSupportPreviewSeconds && !previewShown) {
                previewShown = true;
                ShowSupportPreview();
            }
            if (groupTimer >= kSupportToggleSeconds && !autoToggled) {
                autoToggled = true;
                GetMachine().ToggleSupportParts();
            }
            groupTimer += Time::FixedDeltaTime();
        }
    }
    if (body) {
        body->SetMass(initialMass);
    }
    if (!locked) {
        return;
    }
    // A watched leg whose point hangs lower than it stood at set-up has lost the ground: no further towards work.
    const Transform& machineTransform = GetMachine().GetBodyTransform();
    const Vector3 base = machineTransform.TransformPoint(supportPoint);
    const Vector3 up = machineTransform.Up().Normalized();
    for (std::size_t i = 0; i < supportedParts.size() && i < supportHeights.size(); ++i) {
        if (!supportedParts[i] || (i < ignoreSupport.size() && ignoreSupport[i])) {
            continue;
        }
        const float expected = (base + up * supportHeights[i]).y;
        const float actual = machineTransform.TransformPoint(supportedParts[i]->supportPoint).y;
        if (expected - actual > supportTolerance) {
            (workPositionMode == PositionMode::Lower ? blockedBackward : blockedForward) = true;
            break;
        }
    }
}

void JointedMachinePart::ApplySupportReaction() {
    if (IsLinear()) {
        joint->targetVelocity = {};
    } else {
        joint->targetAngularVelocity = {};
    }
    SetDriveMode(DriveMode::Position, kHoldDamper, kHoldMaxForce);
    (workPositionMode == PositionMode::Lower ? blockedBackward : blockedForward) = true;
}

void JointedMachinePart::StartMovingToRelease(bool forward) {
    if (!isSupportMaster) {
        return;
    }
    movingToRelease = forward == releaseForward;
    if (movingToRelease && locked) {
        SetLocked(false);
    }
}

void JointedMachinePart::RunPendingChainLock() {
    if (pendingChainLock && position >= lockPosition) {
        pendingChainLock = false;
        LockChain();
    }
}

bool JointedMachinePart::HandleSupportContact(bool front, const Vector3& normal) {
    const bool fromAbove =
        countContactsFromAbove && Vector3::Dot(normal, GetMachine().GetBodyTransform().Up()) > kFromAbove;
    if (!front && !fromAbove) {
        return false;
    }
    if (movingToRelease) {
        return true;
    }
    if (!useGroundContactPosition || position > groundContactPosition) {
        groundContact = true;
    }
    const bool allStand = std::all_of(supportedParts.begin(), supportedParts.end(),
                                      [](const auto& leg) { return !leg || leg->groundContact; });
    if (!allStand) {
        blockedForward = true;
    } else if (!locked && IsMoving()) {
        SetLocked(true);
    }
    return true;
}

void JointedMachinePart::SetLocked(bool lock) {
    if (lock) {
        if (!staysDynamicWhenLocked && body) {
            body->SetKinematic(true);
        }
        locked = true;
        if (lockChainAtLockPosition) {
            if (position >= lockPosition) {
                LockChain();
            } else {
                pendingChainLock = true; // the drive runs it once the leg gets there
            }
        }
        return;
    }
    if (IsOwnerActive() && body) {
        body->SetKinematic(false);
    }
    locked = false;
    pendingChainLock = false;
    groundContact = false;
    groupTimer = 0;
    chainLocked = false;
    if (GetMachine().IsSupportDeployed()) {
        GetMachine().Couplings().SetSupportDeployed(false, true);
    }
}

void JointedMachinePart::LockChain() {
    for (JointedMachinePart* part = this; part; part = part->parentPart.Get()) {
        part->movingForward = false;
        part->movingBackward = false;
        part->targetPosition = kNoTarget;
    }
    if (!chainLocked) {
        if (staysDynamicWhenLocked && body) {
            body->SetKinematic(true);
        }
        GetMachine().Couplings().SetSupportDeployed(true, true);
        chainLocked = true;
    }
    for (const Ref<JointedMachinePart>& leg : supportedParts) {
        if (!leg || leg->chainLocked) {
            continue;
        }
        leg->chainLocked = true; // marked first: its own chain lock passes the body and the notice by
        leg->LockChain();
        if (leg->staysDynamicWhenLocked && !leg->locked) {
            leg->SetLocked(true);
        }
    }
}

void JointedMachinePart::LockByPosition(bool keepWhenWatchedLegLocked) {
    if (locked && position < lockPosition) {
        if (keepWhenWatchedLegLocked) {
            for (const Ref<JointedMachinePart>& leg : supportedParts) {
                const auto* stored = leg ? dynamic_cast<const JointedPartSaveState*>(leg->saveState.get()) : nullptr;
                if (stored && stored->locked) {
                    return;
                }
            }
        }
        chainLocked = false;
        GetMachine().Couplings().SetSupportDeployed(false, true);
        SetLocked(false);
    } else if (!locked && position >= lockPosition) {
        SetLocked(true);
    }
}

// ---- Hints ------------------------------------------------------------------------------------------------------

void JointedMachinePart::ShowTransportGhost() {
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world || !hasHighlightMesh || !highlightMesh) {
        return;
    }
    const Transform& machineTransform = GetMachine().GetBodyTransform();
    const Matrix4x4 pose = Matrix4x4::TRS(machineTransform.TransformPoint(highlightLocalPosition),
                                          machineTransform.Rotation() * highlightLocalRotation, Vector3::One());
    world->AddStagePreviewMesh(highlightMesh->SharedMesh(), pose, kTransportPreviewGroup);
}

void JointedMachinePart::ShowSupportPreview() {
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world || !hasHighlightMesh) {
        return;
    }
    for (JointedMachinePart* part = this; part; part = part->parentPart.Get()) {
        if (part->hasHighlightMesh && part->highlightMesh) {
            world->AddStagePreviewObject(&part->highlightMesh->GetGameObject());
        }
    }
    world->ShowStagePreview();
}

void JointedMachinePart::ShowAxisHint(bool forward, bool show) {
    if (!hasHighlightMesh || !highlightMesh) {
        return;
    }
    Ref<GameObject>& hint = forward ? forwardHint : backwardHint;
    if (!show) {
        if (hint) {
            Destroy(hint.Get());
        }
        hint = nullptr;
        return;
    }
    if (hint) {
        return;
    }
    const Transform& mesh = highlightMesh->GetTransform();
    Vector3 position;
    Quaternion rotation;
    if (useManualHintPoses) {
        position = mesh.TransformPoint(forward ? forwardHintOffset : backwardHintOffset);
        rotation = mesh.Rotation() * Quaternion::Euler(forward ? forwardHintEuler : backwardHintEuler);
    } else {
        const Ref<Renderer> renderer = highlightMesh->GetComponent<Renderer>();
        const Bounds bounds = renderer ? renderer->GetBounds() : Bounds{mesh.Position(), {}};
        const Vector3 centre = bounds.center;
        const Vector3 axis = Direction(GetTransform(), joint ? joint->Axis() : jointAxis);
        const Vector3 secondary = Direction(GetTransform(), joint ? joint->SecondaryAxis() : jointSecondaryAxis);
        const Vector3 localAxis = joint ? joint->Axis() : jointAxis;
        const bool positiveAxis = localAxis.x >= 0 && localAxis.y >= 0 && localAxis.z >= 0;
        float roll = forward ? 90.0f : -90.0f;
        if (IsLinear()) {
            const Vector3 extents = bounds.extents;
            const float largest = std::max({extents.x, extents.y, extents.z});
            position = centre + axis * ((largest + kLinearHintGap) * (forward ? 1.0f : -1.0f));
        } else if (hasLimits) {
            const bool flipped = forward == positiveAxis;
            position = centre + secondary * (kRotaryHintReach * (flipped ? -1.0f : 1.0f));
            roll = flipped ? 180.0f : 0.0f;
        } else {
            position = centre + secondary * kRotaryHintReach + axis * (forward ? kEndlessHintStep : -kEndlessHintStep);
        }
        rotation = mesh.Rotation() * Quaternion::Euler(0, 90, roll);
    }
    GameObject& object = GameObject::Create<RectTransform>(std::string(kHintName) + (forward ? "Forward" : "Backward"));
    object.GetTransform().SetParent(&GetTransform(), false);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(rotation);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta({1, 1});
    object.AddComponent<Canvas>().SetRenderMode(RenderMode::World);
    auto& image = object.AddComponent<Image>();
    image.SetSprite(InterfaceRoot::GetSprite(IconId::JointHint));
    image.SetColor(kHintColor);
    hint = &object;
}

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
    points(6, expectedWorld, GetTransform().Position());
}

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
    fields.Add("childMaxToRetract", &JointedMachinePart::childMaxToRetract);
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
    fields.Add("conditionSource", &JointedMachinePart::conditionSource);
    fields.Add("restPositionMode", &JointedMachinePart::restPositionMode);
    fields.Add("workPositionMode", &JointedMachinePart::workPositionMode);
    fields.Add("workPosition", &JointedMachinePart::workPosition);
    fields.Add("snapToStoredPosition", &JointedMachinePart::snapToStoredPosition);
    fields.Add("storedPosition", &JointedMachinePart::storedPosition);
    fields.Add("positionTolerance", &JointedMachinePart::positionTolerance);
    fields.Add("skipStateCheck", &JointedMachinePart::skipStateCheck);
    fields.Add("isSupportMaster", &JointedMachinePart::isSupportMaster);
    fields.Add("supportedParts", &JointedMachinePart::supportedParts);
    fields.Add("supportPoint", &JointedMachinePart::supportPoint);
    fields.Add("supportTolerance", &JointedMachinePart::supportTolerance);
    fields.Add("lockPosition", &JointedMachinePart::lockPosition);
    fields.Add("lockChainAtLockPosition", &JointedMachinePart::lockChainAtLockPosition);
    fields.Add("releaseForward", &JointedMachinePart::releaseForward);
    fields.Add("staysDynamicWhenLocked", &JointedMachinePart::staysDynamicWhenLocked);
    fields.Add("countContactsFromAbove", &JointedMachinePart::countContactsFromAbove);
    fields.Add("useGroundContactPosition", &JointedMachinePart::useGroundContactPosition);
    fields.Add("groundContactPosition", &JointedMachinePart::groundContactPosition);
    fields.Add("highlightMesh", &JointedMachinePart::highlightMesh);
    fields.Add("useManualHintPoses", &JointedMachinePart::useManualHintPoses);
    fields.Add("forwardHintOffset", &JointedMachinePart::forwardHintOffset);
    fields.Add("backwardHintOffset", &JointedMachinePart::backwardHintOffset);
    fields.Add("forwardHintEuler", &JointedMachinePart::forwardHintEuler);
    fields.Add("backwardHintEuler", &JointedMachinePart::backwardHintEuler);
}

SITEWORK_MACHINE_PART(JointedMachinePart);

} // namespace sitework
