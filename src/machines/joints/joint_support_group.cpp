// A support leg heads a group: it lowers until it and the legs it watches stand on the ground, then locks the chain
// and tells the machine that it is supported.
#include "machines/joints/joint_support_group.h"

#include "engine_api/objects/transform.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/joints/jointed_part_save_state.h"

#include <algorithm>

namespace sitework {

namespace {

using PositionMode = JointedMachinePart::PositionMode;
using DriveMode = JointedMachinePart::DriveMode;

// A support group that stands still short of the ground shows where its legs go, then gives up and goes back.
constexpr float kSupportPreviewSeconds = 2.0f;
constexpr float kSupportToggleSeconds = 4.0f;
/// A contact whose normal points this much along the machine's up comes from above.
constexpr float kFromAbove = 0.7f;

} // namespace

void JointSupportGroup::MeasureHeights() {
    const Transform& machineTransform = owner.GetMachine().GetBodyTransform();
    ignoreSupport.resize(supportedParts.size(), false);
    supportHeights.assign(supportedParts.size(), 0.0f);
    const float base = machineTransform.TransformPoint(supportPoint).y;
    for (std::size_t i = 0; i < supportedParts.size(); ++i) {
        if (supportedParts[i] && !ignoreSupport[i]) {
            supportHeights[i] = machineTransform.TransformPoint(supportedParts[i]->support.supportPoint).y - base;
        }
    }
}

void JointSupportGroup::Join() {
    supportGroupParts.clear();
    for (JointedMachinePart* part = &owner; part; part = part->parentPart.Get()) {
        part->support.inSupportGroup = true;
        part->support.supportMaster = &owner;
        supportGroupParts.emplace_back(part);
    }
}

bool JointSupportGroup::IsAnyPartMoving() const {
    return std::any_of(supportGroupParts.begin(), supportGroupParts.end(),
                       [](const Ref<JointedMachinePart>& part) { return part && part->IsMoving(); });
}

bool JointSupportGroup::IsInputLocked() const {
    return (isSupportMaster && locked) || (inSupportGroup && supportMaster && supportMaster->support.locked);
}

void JointSupportGroup::Update() {
    if (!groundContact) {
        if (!groupBlocked && (IsAnyPartMoving() || owner.toggleState != JointedMachinePart::kAtWork)) {
            previewShown = false;
            autoToggled = false;
            groupTimer = 0;
        } else {
            // Sent down, standing still, and not on the ground: show where it goes, then give up.
            if (groupTimer >= kSupportPreviewSeconds && !previewShown) {
                previewShown = true;
                owner.hints.ShowSupportPreview();
            }
            if (groupTimer >= kSupportToggleSeconds && !autoToggled) {
                autoToggled = true;
                owner.GetMachine().ToggleSupportParts();
            }
            groupTimer += Time::FixedDeltaTime();
        }
    }
    if (owner.body) {
        owner.body->SetMass(owner.initialMass);
        // The leg carries the machine: the push its ground contacts held in the last step, given again to the light
        // leg as its drive lets go or takes it up, would throw it off. Each step its contacts start from none.
        owner.body->ForgetContactImpulses();
    }
    if (!locked) {
        return;
    }
    // A watched leg whose point hangs lower than it stood at set-up has lost the ground: no further towards work.
    const Transform& machineTransform = owner.GetMachine().GetBodyTransform();
    const Vector3 base = machineTransform.TransformPoint(supportPoint);
    const Vector3 up = machineTransform.Up().Normalized();
    for (std::size_t i = 0; i < supportedParts.size() && i < supportHeights.size(); ++i) {
        if (!supportedParts[i] || (i < ignoreSupport.size() && ignoreSupport[i])) {
            continue;
        }
        const float expected = (base + up * supportHeights[i]).y;
        const float actual = machineTransform.TransformPoint(supportedParts[i]->support.supportPoint).y;
        if (expected - actual > supportTolerance) {
            (owner.workPositionMode == PositionMode::Lower ? owner.blockedBackward : owner.blockedForward) = true;
            break;
        }
    }
}

void JointSupportGroup::ApplyReaction() {
    if (owner.IsLinear()) {
        owner.joint->targetVelocity = {};
    } else {
        owner.joint->targetAngularVelocity = {};
    }
    owner.SetDriveMode(DriveMode::Position, JointedMachinePart::kHoldDamper, JointedMachinePart::kHoldMaxForce);
    (owner.workPositionMode == PositionMode::Lower ? owner.blockedBackward : owner.blockedForward) = true;
}

void JointSupportGroup::StartMovingToRelease(bool forward) {
    if (!isSupportMaster) {
        return;
    }
    movingToRelease = forward == releaseForward;
    if (movingToRelease && locked) {
        SetLocked(false);
    }
}

void JointSupportGroup::RunPendingChainLock() {
    if (pendingChainLock && owner.position >= lockPosition) {
        pendingChainLock = false;
        LockChain();
    }
}

bool JointSupportGroup::HandleContact(bool front, const Vector3& normal) {
    const bool fromAbove =
        countContactsFromAbove && Vector3::Dot(normal, owner.GetMachine().GetBodyTransform().Up()) > kFromAbove;
    if (!front && !fromAbove) {
        return false;
    }
    if (movingToRelease) {
        return true;
    }
    if (!useGroundContactPosition || owner.position > groundContactPosition) {
        groundContact = true;
    }
    const bool allStand = std::all_of(supportedParts.begin(), supportedParts.end(),
                                      [](const auto& leg) { return !leg || leg->support.groundContact; });
    if (!allStand) {
        owner.blockedForward = true;
    } else if (!locked && owner.IsMoving()) {
        SetLocked(true);
    }
    return true;
}

void JointSupportGroup::SetLocked(bool lock) {
    if (lock) {
        if (!staysDynamicWhenLocked && owner.body) {
            owner.body->SetKinematic(true);
        }
        locked = true;
        if (lockChainAtLockPosition) {
            if (owner.position >= lockPosition) {
                LockChain();
            } else {
                pendingChainLock = true; // the drive runs it once the leg gets there
            }
        }
        return;
    }
    if (owner.IsOwnerActive() && owner.body) {
        owner.body->SetKinematic(false);
    }
    locked = false;
    pendingChainLock = false;
    groundContact = false;
    groupTimer = 0;
    chainLocked = false;
    if (owner.GetMachine().IsSupportDeployed()) {
        owner.GetMachine().Couplings().SetSupportDeployed(false, true);
    }
}

void JointSupportGroup::LockChain() {
    for (JointedMachinePart* part = &owner; part; part = part->parentPart.Get()) {
        part->movingForward = false;
        part->movingBackward = false;
        part->targetPosition = JointedMachinePart::kNoTarget;
    }
    if (!chainLocked) {
        if (staysDynamicWhenLocked && owner.body) {
            owner.body->SetKinematic(true);
        }
        owner.GetMachine().Couplings().SetSupportDeployed(true, true);
        chainLocked = true;
    }
    for (const Ref<JointedMachinePart>& leg : supportedParts) {
        if (!leg || leg->support.chainLocked) {
            continue;
        }
        leg->support.chainLocked = true; // marked first: its own chain lock passes the body and the notice by
        leg->support.LockChain();
        if (leg->support.staysDynamicWhenLocked && !leg->support.locked) {
            leg->support.SetLocked(true);
        }
    }
}

void JointSupportGroup::LockByPosition(bool keepWhenWatchedLegLocked) {
    if (locked && owner.position < lockPosition) {
        if (keepWhenWatchedLegLocked) {
            for (const Ref<JointedMachinePart>& leg : supportedParts) {
                const auto* stored = leg ? dynamic_cast<const JointedPartSaveState*>(leg->saveState.get()) : nullptr;
                if (stored && stored->locked) {
                    return;
                }
            }
        }
        chainLocked = false;
        owner.GetMachine().Couplings().SetSupportDeployed(false, true);
        SetLocked(false);
    } else if (!locked && owner.position >= lockPosition) {
        SetLocked(true);
    }
}

void JointSupportGroup::RestoreGroundContact(bool storedLocked) {
    // Held still on its lock, a leg meets the ground no more to say that it stands there; without this the group
    // would take it for a leg that found no ground and lift it after a few seconds.
    bool stood = storedLocked;
    for (const Ref<JointedMachinePart>& leg : supportedParts) {
        const auto* stored = leg ? dynamic_cast<const JointedPartSaveState*>(leg->saveState.get()) : nullptr;
        stood = stood || (stored && stored->locked);
    }
    if (locked && stood) {
        groundContact = true;
    }
}

void JointSupportGroup::Reset() {
    groupBlocked = false;
    previewShown = false;
    autoToggled = false;
    groupTimer = 0;
    groundContact = false;
}

void JointSupportGroup::DescribeFields(FieldTable<JointSupportGroup>& fields) {
    fields.Add("isSupportMaster", &JointSupportGroup::isSupportMaster);
    fields.Add("supportedParts", &JointSupportGroup::supportedParts);
    fields.Add("supportPoint", &JointSupportGroup::supportPoint);
    fields.Add("supportTolerance", &JointSupportGroup::supportTolerance);
    fields.Add("lockPosition", &JointSupportGroup::lockPosition);
    fields.Add("lockChainAtLockPosition", &JointSupportGroup::lockChainAtLockPosition);
    fields.Add("releaseForward", &JointSupportGroup::releaseForward);
    fields.Add("staysDynamicWhenLocked", &JointSupportGroup::staysDynamicWhenLocked);
    fields.Add("countContactsFromAbove", &JointSupportGroup::countContactsFromAbove);
    fields.Add("useGroundContactPosition", &JointSupportGroup::useGroundContactPosition);
    fields.Add("groundContactPosition", &JointSupportGroup::groundContactPosition);
}

} // namespace sitework
