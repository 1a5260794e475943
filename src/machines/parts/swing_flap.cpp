// A hinged flap, such as a tailgate: held shut by a stiff drive while locked, swinging on a soft one while unlocked.
#include "machines/parts/swing_flap.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/parts/part_pose_state.h"
#include "machines/parts/pour_effect.h"

#include <cmath>

namespace sitework {

// Wires the hinge once. It stops early when the body or the joint is missing, and the update and
// lock methods test for both again because the part still exists after that.
void SwingFlap::OnInitialize() {
    body = GetGameObject().GetComponent<Rigidbody>();
    joint = GetGameObject().GetComponent<ConfigurableJoint>();
    if (!body || !joint) {
        Log::Info("Swing flap '{}' needs a body and a configurable joint", Name());
        return;
    }
    // Without a connected body there is no reference to measure the swing against, so the angle
    // stays 0 and the freeze in OnMachineUpdate never happens.
    if (joint->ConnectedBody()) {
        connectedTransform = &joint->ConnectedBody()->GetTransform();
    }
    flapCollider = GetGameObject().GetComponent<Collider>();
    using enum ConfigurableJointMotion;
    // Everything but the turn about the joint's x axis is locked, which leaves a pure hinge.
    joint->xMotion = Locked;
    joint->yMotion = Locked;
    joint->zMotion = Locked;
    joint->angularYMotion = Locked;
    joint->angularZMotion = Locked;
    if (limitedSwing) {
        joint->angularXMotion = Limited;
        joint->lowAngularXLimit = {lowLimit, limitBounciness};
        joint->angularXLimitSpring = {limitSpring, limitDamper};
        joint->highAngularXLimit = {highLimit, limitBounciness};
    } else {
        joint->angularXMotion = Free;
    }
    // Both drives are copied from the fields here, so a later change to a spring, damper or
    // maximum force does not reach the joint. The drag values are read anew at each SetLocked.
    lockedDrive = {lockedSpring, lockedDamper, lockedMaxForce};
    // A spring of 0 pulls towards no angle: the damper alone slows the free swing.
    unlockedDrive = {0, unlockedDamper, unlockedMaxForce};
    joint->angularXDrive = unlockedDrive;
    if (setCentreOfMass) {
        body->SetCenterOfMass(centreOfMass);
    }
    // Has to follow the building of the drives, since SetLocked hands lockedDrive to the joint.
    if (lockAtStart) {
        SetLocked(true, true);
    }
    // The starting pose counts as rest, so the flap should be placed shut when this runs.
    restAngle = AngleToConnected();
}

float SwingFlap::AngleToConnected() const {
    return connectedTransform ? Vector3::Angle(GetTransform().Forward(), connectedTransform->Forward()) : 0;
}

void SwingFlap::OnMachineUpdate() {
    if (!joint || !body) {
        return;
    }
    // Locking only stiffens the drive; the hinge itself is frozen here, once the drive has brought
    // the flap back. With a rest angle of 30 and a snapAngle of 1, a locked flap at 32 is still
    // driven, while one at 30.6 freezes.
    if (connectedTransform && locked && joint->angularXMotion != ConfigurableJointMotion::Locked &&
        std::abs(restAngle - AngleToConnected()) < snapAngle) {
        joint->angularXMotion = ConfigurableJointMotion::Locked; // back at rest: the hinge stops turning
    }
    if (watchedPart) {
        // Both comparisons are strict, so a part exactly at the threshold changes nothing. With a
        // threshold of 0.3, 0.31 unlocks the flap, 0.29 locks it again, and 0.3 keeps whatever it
        // was. A flap opened by hand is left out of the locking.
        if (!manualOpen && !locked && watchedPart->GetPosition() < unlockAbovePosition) {
            SetLocked(true, false);
        }
        if (locked && watchedPart->GetPosition() > unlockAbovePosition) {
            SetLocked(false, false);
        }
    }
}

void SwingFlap::OnMachineStateChanged(int /*oldState*/, int newState) {
    if (newState == Machine::kIdle && lockWhenIdle) {
        SetLocked(true, true);
    }
}

// Switches drag, drive and stream together, so that they agree with the locked flag. Locking
// leaves the hinge free to turn, because the flap may still have to swing back to rest.
void SwingFlap::SetLocked(bool lock, bool /*silent*/, bool noKick) {
    if (!joint || !body) {
        return;
    }
    if (lock) {
        body->angularDrag = lockedAngularDrag;
        joint->angularXDrive = lockedDrive;
    } else {
        // Undoes the freeze from OnMachineUpdate; without it a flap that had snapped to rest would
        // stay fixed, whatever its drive.
        joint->angularXMotion = limitedSwing ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Free;
        body->angularDrag = unlockedAngularDrag;
        joint->angularXDrive = unlockedDrive;
        if (kickOnUnlock && !noKick) {
            body->AddForce({kickForce, 0, 0}, ForceMode::Impulse);
        }
    }
    locked = lock;
    if (stream) {
        stream->SetPouring(!lock, false);
    }
}

void SwingFlap::Toggle() {
    manualOpen = !manualOpen;
    SetLocked(!locked, false);
}

void SwingFlap::SetColliderSolid(bool solid) {
    if (!flapCollider) {
        return;
    }
    // Only an unlocked flap becomes a trigger. Asking for a non-solid collider while the flap is
    // locked takes the other branch and makes it solid again.
    if (!solid && !locked) {
        flapCollider->SetTrigger(true);
    } else if (flapCollider->IsTrigger()) {
        flapCollider->SetTrigger(false);
    }
}

void SwingFlap::WriteSaveState() {
    // The record must be of this type, as ReadSaveState casts to it and otherwise restores
    // nothing.
    auto state = std::make_shared<PartPoseState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    state->flag = locked;
    // The pose is stored relative to the machine's body, so it still fits when the machine stands
    // elsewhere on load.
    state->CapturePose(GetTransform(), GetMachine().GetBodyTransform());
}

void SwingFlap::ReadSaveState() {
    MachineComponent::ReadSaveState();
    // The cast gives null both for an absent record and for one of another type; the flap then
    // keeps its present lock and pose.
    const auto* state = dynamic_cast<const PartPoseState*>(saveState.get());
    if (!state) {
        return;
    }
    // The last argument suppresses the kick, so that loading an open flap does not push it.
    SetLocked(state->flag, true, true);
    const Transform& machineBody = GetMachine().GetBodyTransform();
    GetTransform().SetRotation(machineBody.Rotation() * state->localRotation);
    GetTransform().SetPosition(machineBody.TransformPoint(state->localPosition));
}

void SwingFlap::DescribeFields(FieldTable<SwingFlap>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("lockAtStart", &SwingFlap::lockAtStart);
    fields.Add("watchedPart", &SwingFlap::watchedPart);
    fields.Add("unlockAbovePosition", &SwingFlap::unlockAbovePosition);
    fields.Add("setCentreOfMass", &SwingFlap::setCentreOfMass);
    fields.Add("centreOfMass", &SwingFlap::centreOfMass);
    fields.Add("limitedSwing", &SwingFlap::limitedSwing);
    fields.Add("lowLimit", &SwingFlap::lowLimit);
    fields.Add("highLimit", &SwingFlap::highLimit);
    fields.Add("limitSpring", &SwingFlap::limitSpring);
    fields.Add("limitBounciness", &SwingFlap::limitBounciness);
    fields.Add("limitDamper", &SwingFlap::limitDamper);
    fields.Add("unlockedDamper", &SwingFlap::unlockedDamper);
    fields.Add("lockedSpring", &SwingFlap::lockedSpring);
    fields.Add("lockedDamper", &SwingFlap::lockedDamper);
    fields.Add("unlockedMaxForce", &SwingFlap::unlockedMaxForce);
    fields.Add("lockedMaxForce", &SwingFlap::lockedMaxForce);
    fields.Add("unlockedAngularDrag", &SwingFlap::unlockedAngularDrag);
    fields.Add("lockedAngularDrag", &SwingFlap::lockedAngularDrag);
    fields.Add("snapAngle", &SwingFlap::snapAngle);
    fields.Add("lockWhenIdle", &SwingFlap::lockWhenIdle);
    fields.Add("kickOnUnlock", &SwingFlap::kickOnUnlock);
    fields.Add("kickForce", &SwingFlap::kickForce);
    fields.Add("stream", &SwingFlap::stream);
}

SITEWORK_MACHINE_PART(SwingFlap);

} // namespace sitework
