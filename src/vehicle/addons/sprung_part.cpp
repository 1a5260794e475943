// A vehicle's part on a spring joint of its own light body.
#include "vehicle/addons/sprung_part.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

#include <limits>

namespace sitework {

namespace {
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

ConfigurableJointMotion FreeIf(bool free) {
    return free ? ConfigurableJointMotion::Free : ConfigurableJointMotion::Locked;
}

/// A spring while the axis moves; else nothing, not even a limit on the force.
JointDrive DriveIf(bool moves, float spring, float damper) {
    return moves ? JointDrive{spring, damper, kUnlimited} : JointDrive{0, 0, 0};
}
} // namespace

void SprungAxisSettings::DescribeFields(FieldTable<SprungAxisSettings>& fields) {
    fields.Add("mode", &SprungAxisSettings::mode);
    fields.Add("spring", &SprungAxisSettings::spring);
    fields.Add("damper", &SprungAxisSettings::damper);
}

void SprungVerticalSettings::DescribeFields(FieldTable<SprungVerticalSettings>& fields) {
    fields.Add("mode", &SprungVerticalSettings::mode);
    fields.Add("spring", &SprungVerticalSettings::spring);
    fields.Add("damper", &SprungVerticalSettings::damper);
}

void SprungPart::DescribeFields(FieldTable<SprungPart>& fields) {
    fields.Add("updateMode", &SprungPart::updateMode);
    fields.Add("longitudinal", &SprungPart::longitudinal);
    fields.Add("lateral", &SprungPart::lateral);
    fields.Add("vertical", &SprungPart::vertical);
    fields.Add("mass", &SprungPart::mass);
    fields.Add("pivotDepth", &SprungPart::pivotDepth);
    fields.Add("useGravity", &SprungPart::useGravity);
}
SITEWORK_COMPONENT(SprungPart);

// Only checks the surroundings and records the rest pose; the body and joint are made in the first
// physics step after it.
void SprungPart::OnEnable() {
    if (GetComponent<Rigidbody>()) {
        Log::Warning(*this, "{}: a sprung part must not have a body of its own", GetGameObject().Name());
        SetEnabled(false);
        return;
    }
    // The search starts at the parent, so that the part hangs from a body above it.
    const Ref<Transform> parent = GetTransform().Parent();
    parentBody = parent ? parent->GetGameObject().GetComponentInParent<Rigidbody>() : Ref<Rigidbody>{};
    if (!parentBody) {
        Log::Warning(*this, "{}: a sprung part hangs from a body above it, and it has none", GetGameObject().Name());
        SetEnabled(false);
        return;
    }
    restLocalPosition = GetTransform().LocalPosition();
    restLocalRotation = GetTransform().LocalRotation();
    // Measured in the frame of the parent body, which may sit several levels up, so it can differ
    // from the local position. `Configure` builds the connected anchor from it.
    positionInParent = parentBody->GetTransform().InverseTransformPoint(GetTransform().Position());
}

void SprungPart::FixedUpdate() {
    if (!body) {
        // A body that is still being destroyed, from the last time it was switched off, goes first.
        if (GetComponent<Rigidbody>()) {
            // Adding a second body beside the old one would fail, so the set-up is tried again in
            // the next step.
            return;
        }
        body = &GetGameObject().AddComponent<Rigidbody>();
        // Leaves the joint's dampers as the only thing that slows the part's swing.
        body->angularDrag = 0;
        // A part switched on while the vehicle is moving starts along with it; from rest, the
        // joint would have to jerk it up to speed.
        body->SetVelocity(parentBody->Velocity());
        joint = &GetGameObject().AddComponent<ConfigurableJoint>();
        joint->SetConnectedBody(parentBody);
        joint->SetAutoConfigureConnectedAnchor(false);
        Configure();
        return;
    }
    if (ReconfiguresEveryStep(updateMode)) {
        Configure();
    }
    // Copied in every step, as the parent's setting can change while the vehicle runs, for
    // instance when a `HitchJoint` holds it.
    body->interpolation = parentBody->interpolation;
}

void SprungPart::Configure() {
    if (!joint || !body) {
        return;
    }
    const Vector3 pivot{0, -pivotDepth, 0};
    // Anchors are rewritten only when the pivot has moved. With a pivotDepth of 0.5 and a part at
    // (0, 1, 2) in the parent, the anchor is (0, -0.5, 0) and the connected anchor (0, 0.5, 2):
    // the same point seen from both bodies.
    if (joint->Anchor() != pivot) {
        joint->SetAnchor(pivot);
        joint->SetConnectedAnchor(positionInParent + pivot);
    }
    // One mode picks between turning about x and sliding along z, so at most one of them is free.
    // In Rotation, z is locked and its drive is emptied, which also clears what an earlier mode
    // left there.
    const bool pitches = longitudinal.mode == SprungAxisMode::Rotation;
    const bool surges = longitudinal.mode == SprungAxisMode::Translation;
    joint->angularXMotion = FreeIf(pitches);
    joint->angularXDrive = DriveIf(pitches, longitudinal.spring, longitudinal.damper);
    joint->zMotion = FreeIf(surges);
    joint->zDrive = DriveIf(surges, longitudinal.spring, longitudinal.damper);

    // The same choice sideways: turning about z or sliding along x.
    const bool rolls = lateral.mode == SprungAxisMode::Rotation;
    const bool sways = lateral.mode == SprungAxisMode::Translation;
    joint->angularZMotion = FreeIf(rolls);
    // This drive serves y and z together; with angular y locked below, it acts on roll alone.
    joint->angularYZDrive = DriveIf(rolls, lateral.spring, lateral.damper);
    joint->xMotion = FreeIf(sways);
    joint->xDrive = DriveIf(sways, lateral.spring, lateral.damper);

    const bool heaves = vertical.mode != 0;
    joint->yMotion = FreeIf(heaves);
    joint->yDrive = DriveIf(heaves, vertical.spring, vertical.damper);

    joint->angularYMotion = ConfigurableJointMotion::Locked;
    body->SetMass(mass);
    body->useGravity = useGravity;
}

void SprungPart::OnDisable() {
    // No body means that no physics step has run since enabling, or that `OnEnable` refused the
    // part, perhaps before it recorded a rest pose. The transform must then be left alone.
    if (!body) {
        return;
    }
    // Held still until both go at the end of the frame; the joint keeps its body, or it would warn that it let go.
    body->SetKinematic(true);
    // The joint goes before the body, because a joint cannot exist without a body on its object.
    Destroy(joint);
    Destroy(body);
    // Cleared at once, so that the next `FixedUpdate` after switching on builds a new pair.
    body = {};
    joint = {};
    // Back to the rest pose, so that the next `OnEnable` records the same one and not wherever the
    // spring had carried the part.
    GetTransform().SetLocalPosition(restLocalPosition);
    GetTransform().SetLocalRotation(restLocalRotation);
}

} // namespace sitework
