// The drive of a jointed part: the player's input or the part's own target becomes the joint's target velocity, one
// physics step at a time, and the hold drive takes over once it brakes to a stand.
#include "machines/joints/joint_part_drive.h"

#include "audio/core/audio_manager.h"
#include "audio/machine/machine_sound_link.h"
#include "data/localization/localization.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/core/machine_services.h"
#include "machines/joints/i_part_condition.h"
#include "machines/joints/jointed_machine_part.h"
#include "texts/joints.h"
#include "ui/popups/popup_data.h"

#include <cmath>

namespace sitework {

namespace {

using DriveMode = JointedMachinePart::DriveMode;

/// A target counts as reached within this share of the travel.
constexpr float kArrivalTolerance = 0.01f;

/// Input below this is noise: a rotary part reads a finer stick than a linear one.
constexpr float kRotaryInputThreshold = 0.02f;
constexpr float kLinearInputThreshold = 0.2f;
constexpr float kTipInputThreshold = 0.2f;
constexpr int kTipLimitExtending = 2;
constexpr int kTipLimitRetracting = 4;
constexpr float kConditionNoticeSeconds = 3.0f;
// The notices, as the HUD's toasts take them.
constexpr int kRestToastKind = -20;
constexpr float kRestToastSeconds = 2.0f;
// An input held into the machine's own body for this long is told why nothing moves, at most every few seconds.
constexpr float kOwnBodyBlockSeconds = 0.75f;
constexpr float kOwnBodyNoticeSeconds = 4.0f;
/// Share of its travel under which a part pushed into its own machine counts as stalled.
constexpr float kOwnBodyStallTravel = 0.01f;
constexpr int kOwnBodyToastKind = -79;
/// Contacts of the part's own body block it when they push this hard across its motion.
constexpr float kContactThreshold = 0.3f;
/// A contact whose push runs along the normal by more than this counts at the front.
constexpr float kFrontContact = -0.7f;

} // namespace

float JointPartDrive::ReadInput() const {
    const MachineInput& source = MachineInput::Get();
    if (!source.axes || owner.activeAxisName.empty()) {
        return 0;
    }
    const bool inverted =
        source.controlLayout == 1 ? owner.invertInLayout1 : source.controlLayout == 2 && owner.invertInLayout2;
    const float value = source.axes->GetAxis(owner.activeAxisName, inverted);
    return owner.invertAxis ? -value : value;
}

void JointPartDrive::Step() {
    if (!owner.setupValid || !owner.joint || !owner.connectedTransform) {
        return;
    }
    ApplyChainMass();
    if (owner.support.IsInSupportGroup() && owner.GetMachine().HasJointMoved()) {
        owner.support.ApplyReaction();
    }
    if (owner.support.isSupportMaster) {
        owner.support.Update();
    }
    if (owner.useCondition && owner.condition) {
        conditionMet = owner.condition->IsMet();
        if (!conditionMet) {
            ReturnToRest();
        }
    }
    owner.RefreshFrames();
    if (!owner.canMove) {
        owner.blockedForward = true;
        owner.blockedBackward = true;
    }
    if (owner.limitWorldAngle && !owner.IsLinear()) {
        ApplyWorldAngleLimit();
    }
    restingOnOwnBody = false;
    if (owner.IsLinear()) {
        DriveLinear();
    } else {
        DriveRotary();
    }
    owner.contactThisStep = false;
    touchingOwnBody = false;
    owner.Sound().input1 = owner.position;
    owner.Sound().Update();
    owner.support.ClearBlocked();
}

void JointPartDrive::FeedSound(float velocity, bool driven) {
    MachineSoundLink& sound = owner.Sound();
    sound.input3 = std::abs(velocity - sound.input2);
    sound.input2 = velocity;
    if (driven) {
        sound.isActive = true;
        AudioManager::MarkActivity();
    }
}

void JointPartDrive::ApplyChainMass() {
    if (!owner.scaleChainMass || owner.parentPart || chainMassApplied || owner.chainMassDivisor == 0) {
        return;
    }
    // Each part is lighter than the one it hangs on by the divisor; the children's own masses are not used.
    float mass = owner.body->Mass() / owner.chainMassDivisor;
    for (JointedMachinePart* part = &owner; part; part = part->childPart.Get()) {
        if (part->body) {
            part->body->SetMass(mass);
        }
        part->drive.chainMassApplied = true;
        mass /= owner.chainMassDivisor;
    }
}

void JointPartDrive::ApplyWorldAngleLimit() {
    const Vector3 euler = owner.GetTransform().Rotation().EulerAngles();
    const Vector3 axis = owner.joint->Axis();
    float angle = 0;
    if (axis == Vector3::Right() || axis == -Vector3::Right()) {
        angle = euler.x;
    } else if (axis == Vector3::Up() || axis == -Vector3::Up()) {
        angle = euler.y;
    } else if (axis == Vector3::Forward() || axis == -Vector3::Forward()) {
        angle = euler.z;
    }
    // The part turns about its joint's axis, so on an axis that points the other way its angle grows as the world
    // angle falls: measured in the world's sense there, the limit would move the part further past itself.
    if (axis.x + axis.y + axis.z < 0) {
        angle = -angle;
    }
    angle = JointedMachinePart::WrapAngle(angle);
    const bool above = angle > owner.maxWorldAngle;
    if (!above && angle >= owner.minWorldAngle) {
        return;
    }
    const float overshoot = above ? angle - owner.maxWorldAngle : angle - owner.minWorldAngle;
    owner.SnapToPosition(false, Mathf::InverseLerp(0, owner.range, owner.currentAngle - overshoot));
    if (owner.blockAtWorldLimit) {
        (above == owner.worldLimitSense ? owner.blockedBackward : owner.blockedForward) = true;
    }
}

void JointPartDrive::UpdateBoost(float& speedLimit, float& accelerationRate) {
    if (!owner.holdBoost) {
        return;
    }
    const auto sharesBoost = [this](const Ref<JointedMachinePart>& other) {
        return other && other->drive.boosting && other->activeAxisName == owner.activeAxisName;
    };
    if (sharesBoost(owner.parentPart) || sharesBoost(owner.childPart)) {
        boosting = true;
    } else {
        boostTimer += Time::DeltaTime();
        boosting = boostTimer >= owner.boostHoldTime;
    }
    if (boosting && owner.applyBoost) {
        speedLimit *= owner.boostSpeedFactor;
        accelerationRate *= owner.boostAccelerationFactor;
    }
}

void JointPartDrive::LimitTipSpeed(float input) {
    const bool limited = (input > kTipInputThreshold && (owner.tipLimitMask & kTipLimitExtending) != 0) ||
                         (input < -kTipInputThreshold && (owner.tipLimitMask & kTipLimitRetracting) != 0);
    const Transform* tip = owner.useTipTransform && owner.tipTransform ? owner.tipTransform.Get()
                           : owner.tipPart                             ? &owner.tipPart->GetTransform()
                                                                       : nullptr;
    if (!limited || boosting || !tip) {
        return;
    }
    const Vector3 reach = tip->Position() - owner.GetTransform().Position();
    const float length = reach.Magnitude();
    if (length > owner.tipMinDistance && Time::DeltaTime() > 0) {
        const float turnRate = Vector3::Angle(lastTipVector, reach) * (1 / Mathf::kRad2Deg) / Time::DeltaTime();
        const float tipSpeed = turnRate * length;
        if (tipSpeed > owner.maxSpeed) {
            const float most = owner.maxSpeed * owner.maxSpeed / tipSpeed;
            Vector3& velocity = owner.joint->targetAngularVelocity;
            velocity = {Mathf::Clamp(velocity.x, -most, most), Mathf::Clamp(velocity.y, -most, most),
                        Mathf::Clamp(velocity.z, -most, most)};
        }
    }
    lastTipVector = reach;
}

void JointPartDrive::CheckArrival() {
    if (owner.targetPosition == JointedMachinePart::kNoTarget ||
        owner.position <= owner.targetPosition - kArrivalTolerance ||
        owner.position >= owner.targetPosition + kArrivalTolerance) {
        return;
    }
    owner.movingForward = false;
    owner.movingBackward = false;
    owner.targetPosition = JointedMachinePart::kNoTarget;
    if (owner.support.isSupportMaster && owner.position >= owner.support.lockPosition) {
        owner.support.RunPendingChainLock();
    }
    if (JointedMachinePart::ArrivalCallback callback = std::move(owner.onTargetReached)) {
        owner.onTargetReached = nullptr;
        callback();
    }
}

float JointPartDrive::SlowZoneFactor(bool forward) const {
    if (!owner.hasLimits) {
        return 1;
    }
    const float share = forward ? Mathf::InverseLerp(1 - owner.slowZone, 1, owner.position)
                                : Mathf::InverseLerp(owner.slowZone, 0, owner.position);
    return Mathf::Lerp(1, 1 - owner.slowZoneReduction, share);
}

bool JointPartDrive::MayExtend() const {
    for (const Ref<JointedMachinePart>& part : owner.orderedParts) {
        if (part && part->position < owner.position - kArrivalTolerance) {
            return false; // it leads this one out
        }
    }
    return !(owner.parentPart && owner.parentPart->position < owner.parentMinToExtend) &&
           !(owner.childPart && owner.childPart->position < owner.childMinToExtend);
}

bool JointPartDrive::MayRetract() const {
    for (const Ref<JointedMachinePart>& part : owner.orderedParts) {
        if (part && part->position > owner.position + kArrivalTolerance) {
            return false; // it trails this one in
        }
    }
    return !(owner.childPart && owner.childPart->position > owner.childMaxToRetract) &&
           !(owner.parentPart && owner.parentPart->position > owner.parentMaxToRetract);
}

void JointPartDrive::DriveRotary() {
    if (owner.driveMode == DriveMode::Velocity) {
        // While it moves the held pose follows the body, so that holding afterwards keeps what was reached.
        owner.joint->targetRotation = Quaternion::Inverse(owner.jointFrameNow) * owner.jointFrameInConnected;
    }
    owner.MeasurePosition();
    if (owner.parentPart && owner.followCurve.Length() > 0) {
        if (const float least = owner.followCurve.Evaluate(owner.parentPart->position); least > owner.position) {
            SetNormalizedTarget(nullptr, least);
        }
    }
    const float g = owner.joint->targetAngularVelocity.x;
    const float input = RotaryInput();
    if (input == 0) {
        boostTimer = 0;
    }
    CheckArrival();
    LockChainAtLockPosition();
    const float e = owner.movingForward ? 1.0f : owner.movingBackward ? -1.0f : input;
    isDriving = false;
    float f = 1;
    float c = 0;
    if (e > kRotaryInputThreshold && !owner.blockedForward) {
        owner.support.StartMovingToRelease(true);
        if (MayExtend()) {
            owner.support.RunPendingChainLock();
            isDriving = true;
            f = SlowZoneFactor(true);
            c = owner.acceleration + (g < 0 && !(boosting && owner.applyBoost) ? owner.counterAcceleration : 0);
        }
    } else if (e < -kRotaryInputThreshold && !owner.blockedBackward) {
        owner.support.StartMovingToRelease(false);
        if (MayRetract()) {
            isDriving = true;
            f = SlowZoneFactor(false);
            c = -owner.acceleration - (g > 0 && !(boosting && owner.applyBoost) ? owner.counterAcceleration : 0);
        }
    }
    float limit = f * owner.maxSpeed * std::abs(e);
    const float dt = Time::FixedDeltaTime();
    if (isDriving) {
        UpdateBoost(limit, c);
        const float v = Mathf::Clamp(g + std::abs(e) * c * dt, -limit, limit);
        owner.joint->targetAngularVelocity = {v, 0, 0};
        owner.SetDriveMode(DriveMode::Velocity, owner.velocityDamper, owner.velocityMaxForce);
        FeedSound(v, true);
    } else {
        const float braked = Brake(g, limit);
        owner.joint->targetAngularVelocity = {braked, 0, 0};
        FeedSound(braked, false);
        if (touchingOwnBody && !IsCarriedByItsChain()) {
            owner.joint->targetAngularVelocity = {};
            HoldOnOwnBody();
        }
    }
    TellWhenHeldAgainstOwnBody(input, kRotaryInputThreshold);
    owner.blockedForward = false;
    owner.blockedBackward = false;
    if (owner.keepAnchorAttached) {
        Transform& own = owner.GetTransform();
        own.SetPosition(owner.connectedTransform->TransformPoint(owner.anchorInConnected) -
                        own.Rotation() * owner.joint->Anchor());
    }
    LimitTipSpeed(e);
}

float JointPartDrive::RotaryInput() {
    float input = 0;
    if (!owner.useCondition || conditionMet) {
        input = ReadInput();
    } else if (ReadInput() != 0 && Time::Now() > nextConditionNoticeTime) {
        nextConditionNoticeTime = Time::Now() + kConditionNoticeSeconds;
        if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
            hud->ShowToast(Localization::GetText(text::kPartConditionUnmet), PopupData::kPlayNoticeId,
                           IMachineHud::kSoundStyle, kConditionNoticeSeconds);
        }
    }
    if (owner.support.IsInputLocked()) {
        input = 0; // a standing leg moves only by toggles and targets
    }
    return input;
}

void JointPartDrive::LockChainAtLockPosition() {
    if (owner.support.isSupportMaster && owner.support.IsPendingChainLock() &&
        owner.position >= owner.support.lockPosition) {
        owner.movingForward = false;
        owner.movingBackward = false;
        owner.targetPosition = JointedMachinePart::kNoTarget;
        owner.support.RunPendingChainLock();
    }
}

float JointPartDrive::Brake(float velocity, float limit) {
    const float dt = Time::FixedDeltaTime();
    float braked = velocity;
    if (velocity < 0) {
        braked = Mathf::Clamp(velocity + dt * owner.counterAcceleration, -limit, 0.0f);
    } else if (velocity > 0) {
        braked = Mathf::Clamp(velocity - dt * owner.counterAcceleration, 0.0f, limit);
    }
    boosting = false;
    owner.support.StopMovingToRelease();
    if (Mathf::Approximately(braked, 0)) {
        owner.SetDriveMode(DriveMode::Position, JointedMachinePart::kHoldDamper, JointedMachinePart::kHoldMaxForce);
    }
    return braked;
}

void JointPartDrive::DriveLinear() {
    const Vector3 offset = owner.LinearOffset();
    const float x = offset.x;
    owner.position = Mathf::InverseLerp(-owner.minLimit, -owner.maxLimit, x);
    if (owner.driveMode == DriveMode::Velocity) {
        owner.joint->targetPosition = offset;
    }
    const float g = owner.joint->targetVelocity.x;
    const float input = (!owner.useCondition || conditionMet) && !owner.support.IsInputLocked() ? ReadInput() : 0.0f;
    if (input == 0) {
        boostTimer = 0;
    }
    CheckArrival();
    const float e = owner.movingForward ? 1.0f : owner.movingBackward ? -1.0f : input;
    isDriving = false;
    float f = 1;
    float c = 0;
    // The joint's x runs against the travel: forward is a negative target velocity.
    if (e > kLinearInputThreshold && !owner.blockedForward && x >= -owner.maxLimit) {
        owner.support.StartMovingToRelease(true);
        if (MayExtend()) {
            owner.support.RunPendingChainLock();
            isDriving = true;
            f = SlowZoneFactor(true);
            c = -owner.acceleration - (g > 0 ? owner.counterAcceleration : 0);
        }
    } else if (e < -kLinearInputThreshold && !owner.blockedBackward && x <= -owner.minLimit) {
        owner.support.StartMovingToRelease(false);
        if (MayRetract()) {
            isDriving = true;
            f = SlowZoneFactor(false);
            c = owner.acceleration + (g < 0 ? owner.counterAcceleration : 0);
        }
    }
    float limit = f * owner.maxSpeed * std::abs(e);
    const float dt = Time::FixedDeltaTime();
    if (isDriving) {
        UpdateBoost(limit, c);
        const float v = Mathf::Clamp(g + c * dt, -limit, limit);
        owner.joint->targetVelocity = {v, 0, 0};
        owner.SetDriveMode(DriveMode::Velocity, owner.velocityDamper, owner.velocityMaxForce);
        FeedSound(v, true);
    } else {
        // Braking, a linear part leaves its sound's velocity where the drive left it; a rotary one's follows the brake.
        owner.joint->targetVelocity = {Brake(g, limit), 0, 0};
        if (touchingOwnBody && !IsCarriedByItsChain()) {
            owner.joint->targetVelocity = {};
            HoldOnOwnBody();
        }
    }
    TellWhenHeldAgainstOwnBody(input, kLinearInputThreshold);
    owner.blockedForward = false;
    owner.blockedBackward = false;
}

Vector3 JointPartDrive::MotionDirection() const {
    return JointedMachinePart::WorldDirection(owner.GetTransform(),
                                              owner.IsLinear() ? owner.joint->Axis() : owner.joint->SecondaryAxis());
}

bool JointPartDrive::IsCarriedByItsChain() const {
    for (const JointedMachinePart* part = owner.parentPart.Get(); part; part = part->parentPart.Get()) {
        if (part->drive.isDriving) {
            return true;
        }
    }
    return false;
}

void JointPartDrive::HoldOnOwnBody() {
    // The part, its joints and the body it touches are one chain: the stiff hold would pull it into the touch as hard
    // as the contact pushes it out, and what the two leave over kicks the part off its joint and the machine with it.
    // It stands on the soft drive at rest instead, which the contact carries.
    owner.SetDriveMode(DriveMode::Velocity, owner.velocityDamper, owner.velocityMaxForce);
    restingOnOwnBody = true;
}

void JointPartDrive::TellWhenHeldAgainstOwnBody(float input, float threshold) {
    // The contact need not set a blocking flag: a boom pressed sideways into the cab simply stalls the chain.
    const bool pushing = std::abs(input) > threshold && againstOwnBody;
    againstOwnBody = false;
    if (!pushing) {
        ownBodyBlockTime = 0;
        return;
    }
    if (ownBodyBlockTime == 0) {
        ownBodyBlockStart = owner.position;
    }
    ownBodyBlockTime += Time::FixedDeltaTime();
    float moved = std::abs(owner.position - ownBodyBlockStart);
    if (!owner.hasLimits) {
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
        // A part stopped in its own motion, as a boom let down onto the load on its bed, can only go back the way it
        // came; one that its chain has carried into the cab can also go round.
        hud->ShowToast(Localization::GetText(touchingOwnBody ? text::kPartDownOnOwnBody : text::kPartAgainstOwnBody),
                       kOwnBodyToastKind, IMachineHud::kSoundStyle, kOwnBodyNoticeSeconds);
    }
}

void JointPartDrive::HandleStay(const Collision& collision) {
    if (collision.contacts.empty()) {
        return;
    }
    // The engine's normal points at this body, away from what it touches: an obstacle ahead pushes back against the
    // motion, which the blocking test reads as a front contact.
    const ContactPoint& contact = collision.contacts.front();
    // The machine's own body in the way (a boom slewed low over the cab, or let down on the load on its bed) stops
    // the chain like anything else; the parts it stops say so once their input has pushed into it for a moment. A
    // part that it stops in its own motion, as a boom let down onto the load, holds softly on it; one that the parts
    // it hangs on carry into it, as a boom slewed into the cab, keeps its stiff hold, so that they stop there.
    if (IsOwnMachine(collision)) {
        for (JointedMachinePart* part = &owner; part; part = part->parentPart.Get()) {
            part->drive.againstOwnBody = true;
        }
        touchingOwnBody = touchingOwnBody || MeetsItsMotion(contact);
    }
    HandleContact(false, contact.point, contact.normal, contact.normal, kContactThreshold);
}

bool JointPartDrive::StoppedByOwnMachine(const Collision& collision) const {
    return !collision.contacts.empty() && IsOwnMachine(collision) && MeetsItsMotion(collision.contacts.front());
}

bool JointPartDrive::IsOwnMachine(const Collision& collision) const {
    // Only a collider on the machine's object or below it can be of the machine (unless a nearer one holds it): what
    // lies elsewhere, as the ground, is passed by without a search of the components above it.
    const Machine& machine = owner.GetMachine();
    return collision.collider && collision.collider->GetTransform().IsChildOf(machine.GetTransform()) &&
           collision.collider->GetComponentInParent<Machine>().Get() == &machine;
}

bool JointPartDrive::MeetsItsMotion(const ContactPoint& contact) const {
    return owner.setupValid && owner.joint &&
           std::abs(Vector3::Dot(contact.normal, MotionDirection())) > kContactThreshold;
}

void JointPartDrive::HandleContact(bool fromTool, const Vector3& point, const Vector3& normal, const Vector3& direction,
                                   float threshold) {
    owner.contactThisStep = true;
    if (owner.ignoreContacts || !owner.setupValid || !owner.joint) {
        return;
    }
    const Transform& own = owner.GetTransform();
    const float across = Vector3::Dot(normal, MotionDirection());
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
    if (owner.support.isSupportMaster) {
        recognised = owner.support.HandleContact(front, normal);
    } else if (front) {
        owner.blockedForward = true;
        recognised = true;
    }
    if (owner.support.IsInSupportGroup() && !owner.support.HasGroundContact()) {
        // A leg still in the air that pushes into something stops the whole group.
        bool stopped = false;
        if (recognised && owner.movingForward) {
            owner.blockedForward = true;
            stopped = true;
        } else if (owner.movingBackward && back) {
            owner.blockedBackward = true;
            stopped = true;
        }
        if (stopped) {
            if (const Ref<JointedMachinePart> master = owner.support.GetSupportMaster()) {
                master->support.MarkBlocked();
            }
            owner.GetMachine().SetJointMoved(true);
        }
    }
    owner.blockedBackward = owner.blockedBackward || back;
    if (fromTool && (owner.blockedForward || owner.blockedBackward)) {
        owner.joint->targetVelocity = {};
        owner.joint->targetAngularVelocity = {};
        owner.SetDriveMode(DriveMode::Position, JointedMachinePart::kHoldDamper, JointedMachinePart::kHoldMaxForce);
    }
    if (!owner.parentPart || (owner.support.isSupportMaster && owner.support.HasGroundContact())) {
        return;
    }
    Vector3 passed = normal.Normalized();
    if (std::abs(across) > threshold && !owner.IsLinear() && !owner.rawNormalToParent) {
        passed = (owner.connectedTransform->Rotation() * Quaternion::Inverse(own.Rotation())) * normal;
    }
    owner.parentPart->HandleContact(false, point, passed, direction, kContactThreshold);
}

void JointPartDrive::SetNormalizedTarget(std::function<void()> onArrived, float x) {
    if (x < 0 || x > 1) {
        Log::Info("Jointed part '{}' ignores the target {}, outside its travel", owner.Name(), x);
        return;
    }
    if (x == owner.position) {
        owner.movingForward = false;
        owner.movingBackward = false;
        return;
    }
    owner.onTargetReached = std::move(onArrived);
    owner.targetPosition = x;
    if (owner.position > x + kArrivalTolerance) {
        owner.movingBackward = true;
        owner.movingForward = false;
    } else if (owner.position < x - kArrivalTolerance) {
        owner.movingForward = true;
        owner.movingBackward = false;
    }
}

void JointPartDrive::ReturnToRest() {
    if (std::abs(owner.position - owner.restPosition) <= owner.positionTolerance) {
        return;
    }
    const float wrapped = owner.position + owner.storedPosition;
    if (!owner.hasLimits && wrapped > 1 - owner.positionTolerance && wrapped < 1 + owner.positionTolerance) {
        return;
    }
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowToast(Localization::GetText(text::kPartReturnsToRest), kRestToastKind, IMachineHud::kSoundStyle,
                       kRestToastSeconds);
    }
    SetNormalizedTarget(nullptr, owner.restPosition);
    owner.toggleState = JointedMachinePart::kAtRest;
}
} // namespace sitework
