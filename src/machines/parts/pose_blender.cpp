// Makes an object trail a target transform with lag and swing, as a crane's hook block trails the end of its rope: a
// damped spring pulls it along, its height snaps to the target's, it eases into the target's rotation and rolls towards
// the side on which the target lies.
#include "machines/parts/pose_blender.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/math/vector_checks.h"
#include "machines/core/machine.h"

namespace sitework {

namespace {

/// The spring: the share of the gap added to the velocity each step, the share of the velocity moved a second
/// (scaled by the frame time), and the share kept each step.
constexpr float kSpringPull = 0.2f;
constexpr float kVelocityScale = 0.1f;
constexpr float kVelocityDecay = 0.99f;
/// How fast the rotation eases into the target's, and the roll into its goal, per second.
constexpr float kRotationRate = 0.8f;
constexpr float kRollRate = 2.0f;
/// Metres: closer than this the roll is not changed.
constexpr float kRollMinDistance = 0.001f;

} // namespace

void PoseBlender::OnInitialize() {
    Transform& own = GetTransform();
    restParent = own.Parent();
    restLocalPosition = own.LocalPosition();
    restLocalRotation = own.LocalRotation();
    SetRendererVisible(true);
}

bool PoseBlender::KeepsParent() const {
    return GetMachine().GetControlKind() == kStationaryControlKind;
}

void PoseBlender::Blend(float factor) {
    Transform& own = GetTransform();
    const Transform& target = *followTarget;
    const Vector3 goal = target.Position();
    if (!followEnabled) {
        own.SetPosition(goal);
        return;
    }
    const float dt = Time::DeltaTime();
    velocity = velocity + (goal - own.Position()) * kSpringPull;
    Vector3 position = own.Position() + velocity * (dt * kVelocityScale);
    velocity = velocity * kVelocityDecay;
    // The height follows the rope's end at once; across, the spring and the pull curve let it lag and swing.
    const Vector3 level{position.x, goal.y, position.z};
    const float pull = Mathf::Clamp01(pullCurve.Evaluate(target.LocalPosition().y) * dt * factor);
    position = Vector3::Lerp(level, goal, pull);
    own.SetPosition(position);
    own.SetRotation(Quaternion::Lerp(own.Rotation(), target.Rotation(), dt * kRotationRate * factor));

    const float distance = Vector3::Distance(own.Position(), goal);
    if (distance < kRollMinDistance) {
        return;
    }
    const float roll = rollCurve.Evaluate(distance);
    const float side = own.InverseTransformPoint(goal).x;
    const Vector3 euler = own.LocalEulerAngles();
    float angle = euler.z;
    if (side < -kRollDeadZone) {
        angle = std::clamp(roll, 0.0f, kMaxRoll);
    } else if (side > kRollDeadZone) {
        angle = std::clamp(-roll, -kMaxRoll, 0.0f);
    }
    own.SetLocalRotation(
        Quaternion::Lerp(own.LocalRotation(), Quaternion::Euler(euler.x, euler.y, angle), dt * kRollRate));
}

void PoseBlender::OnMachineStateChanged(int /*oldState*/, int newState) {
    Transform& own = GetTransform();
    if (IsEnabledInMachineState()) {
        if (!KeepsParent()) {
            own.SetParent(restParent, true);
        }
        SetRendererVisible(false);
        return;
    }
    SetRendererVisible(true);
    if (newState == Machine::kDriving) {
        own.SetParent(restParent, true);
        own.SetLocalPositionAndRotation(restLocalPosition, restLocalRotation);
    }
    if (!KeepsParent()) {
        own.SetParent(followTarget, true);
    }
}

void PoseBlender::ApplyMode(int mode) {
    SetRendererVisible(mode != kRideTargetMode);
    Transform& own = GetTransform();
    own.SetParent(restParent, true);
    own.SetLocalPositionAndRotation(restLocalPosition, restLocalRotation);
    if (mode == kRideTargetMode && !KeepsParent()) {
        own.SetParent(followTarget, true);
    }
}

void PoseBlender::SnapToTarget() {
    GetTransform().SetPosition(followTarget->Position());
}

void PoseBlender::SetRendererVisible(bool visible) {
    if (partRenderer) {
        partRenderer->SetEnabled(visible);
    }
}

void PoseBlender::SetCollidersEnabled(bool enabled) {
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(true)) {
        collider->SetEnabled(enabled);
    }
}

void PoseBlender::BlendUntilReached(float factor) {
    StartCoroutine(BlendRoutine(factor));
}

Routine PoseBlender::BlendRoutine(float factor) {
    while (true) {
        const Transform& own = GetTransform();
        const bool near =
            VectorChecks::IsWithinSqrDistance(own.Position(), followTarget->Position(), kReachedSqrDistance);
        if (near && Quaternion::Angle(own.Rotation(), followTarget->Rotation()) < kReachedAngle) {
            co_return;
        }
        Blend(factor);
        co_await NextFrame();
    }
}

void PoseBlender::DescribeFields(FieldTable<PoseBlender>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("followTarget", &PoseBlender::followTarget);
    fields.Add("pullCurve", &PoseBlender::pullCurve);
    fields.Add("rollCurve", &PoseBlender::rollCurve);
    fields.Add("followEnabled", &PoseBlender::followEnabled);
    fields.Add("partRenderer", &PoseBlender::partRenderer);
}

SITEWORK_MACHINE_PART(PoseBlender);

} // namespace sitework
