// A joint between two bodies at two chosen points, each axis locked, free or sprung.
#include "vehicle/addons/hitch_joint.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"

namespace sitework {

namespace {
// A sprung axis must be free to move, or its drive would have nothing to act on; the spring itself
// comes from `Drive`.
ConfigurableJointMotion MotionOf(const HitchAxisSettings& settings) {
    return settings.mode == HitchAxisMode::Locked ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Free;
}
} // namespace

bool ReconfiguresEveryStep(JointUpdateMode mode) {
    return mode == JointUpdateMode::EveryStep ||
           (mode == JointUpdateMode::EveryStepInEditor && Application::IsEditor());
}

JointDrive HitchAxisSettings::Drive() const {
    if (mode == HitchAxisMode::Sprung) {
        return {spring, damper, maxForce};
    }
    // With no spring and no damper the drive exerts nothing, however high its force limit.
    return {0, 0, std::numeric_limits<float>::infinity()};
}

void HitchAxisSettings::DescribeFields(FieldTable<HitchAxisSettings>& fields) {
    fields.Add("mode", &HitchAxisSettings::mode);
    fields.Add("spring", &HitchAxisSettings::spring);
    fields.Add("damper", &HitchAxisSettings::damper);
    fields.Add("maxForce", &HitchAxisSettings::maxForce);
}

void HitchJoint::DescribeFields(FieldTable<HitchJoint>& fields) {
    fields.Add("anchor", &HitchJoint::anchor);
    fields.Add("target", &HitchJoint::target);
    fields.Add("updateMode", &HitchJoint::updateMode);
    fields.Add("x", &HitchJoint::x);
    fields.Add("y", &HitchJoint::y);
    fields.Add("z", &HitchJoint::z);
    fields.Add("angularX", &HitchJoint::angularX);
    fields.Add("angularY", &HitchJoint::angularY);
    fields.Add("angularZ", &HitchJoint::angularZ);
    fields.Add("restsWithTarget", &HitchJoint::restsWithTarget);
}
SITEWORK_COMPONENT(HitchJoint);

// Runs once and builds the joint from the two points as they stand at that moment. Without a
// target it leaves body, targetBody and joint unset, which `Configure` and `RestWithTarget` check
// for.
void HitchJoint::Start() {
    if (!target) {
        return;
    }
    if (!anchor) {
        anchor = &GetTransform();
    }
    body = GetComponentInParent<Rigidbody>();
    targetBody = target->GetGameObject().GetComponentInParent<Rigidbody>();
    if (!body || !targetBody) {
        Log::Warning(*this, "{}: the hitch finds no body {}", GetGameObject().Name(),
                     body ? "at its target" : "on its own side");
        SetEnabled(false);
        return;
    }
    // The joint goes on the object that carries the body, which may be a parent of this one.
    joint = &body->GetGameObject().AddComponent<ConfigurableJoint>();
    // Switched off before the anchors are written, since the engine would otherwise work out the
    // connected anchor itself and the target's point would be lost.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedBody(targetBody);
    // Each anchor is given in the local space of its own body, so both points are converted from
    // world space separately.
    joint->SetAnchor(body->GetTransform().InverseTransformPoint(anchor->Position()));
    joint->SetConnectedAnchor(targetBody->GetTransform().InverseTransformPoint(target->Position()));
    Configure();
}

void HitchJoint::Configure() {
    if (!joint) {
        return;
    }
    joint->xMotion = MotionOf(x);
    joint->yMotion = MotionOf(y);
    joint->zMotion = MotionOf(z);
    joint->angularXMotion = MotionOf(angularX);
    joint->angularYMotion = MotionOf(angularY);
    joint->angularZMotion = MotionOf(angularZ);
    joint->xDrive = x.Drive();
    joint->yDrive = y.Drive();
    joint->zDrive = z.Drive();
    joint->angularXDrive = angularX.Drive();
    // One drive serves both: the sprung one of the two, the first if both or neither are.
    const bool zOnly = angularY.mode != HitchAxisMode::Sprung && angularZ.mode == HitchAxisMode::Sprung;
    // With angularY locked and angularZ sprung this takes angularZ's drive; with both sprung,
    // angularZ's spring, damper and force limit go unused.
    joint->angularYZDrive = zOnly ? angularZ.Drive() : angularY.Drive();
    // Jointed bodies ignore each other's colliders by default; this keeps them colliding.
    joint->enableCollision = true;
}

void HitchJoint::FixedUpdate() {
    if (ReconfiguresEveryStep(updateMode)) {
        Configure();
    }
    if (restsWithTarget) {
        RestWithTarget();
    }
}

void HitchJoint::RestWithTarget() {
    if (!body || !targetBody) {
        return;
    }
    const bool held = targetBody->IsKinematic();
    // Only a change in the target's state is acted on, so the velocities are cleared once at each
    // change and not in every step.
    if (held == holding) {
        return;
    }
    if (held) {
        if (body->IsKinematic()) {
            // `holding` stays false here, so letting go of the target later does not release a
            // body that this hitch never held.
            return; // held by something else already: that lets it go
        }
        // Velocities are cleared while the body is still dynamic, as a kinematic body does not
        // take them.
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
        body->SetKinematic(true);
        // Saved before the next line overwrites it. Sharing the target's interpolation keeps the
        // two drawn in step while held.
        ownInterpolation = body->interpolation;
        body->interpolation = targetBody->interpolation;
    } else {
        // Made dynamic first, so that the zero velocities below take effect and the body starts
        // from rest.
        body->SetKinematic(false);
        body->interpolation = ownInterpolation;
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
    holding = held;
}

void HitchJoint::OnDisable() {
    if (joint) {
        Destroy(joint);
        // Destruction waits for the end of the frame; clearing the reference makes `Configure` do
        // nothing from now on.
        joint = {};
    }
}

} // namespace sitework
