// Turns a lever of a linkage about one axis so that the triangle of its pivot, itself and a target closes: the lever
// keeps the length to its pivot that it had at set-up and points where the target demands, as the link between a
// hydraulic arm and its tool does.
#include "machines/linkage/linkage_aligner.h"

#include "engine_api/math/color.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "machines/parts/linkage_solver.h"

#include <cmath>

namespace sitework {
namespace {

/// Where the three lengths make no triangle, the lever folds straight back.
constexpr float kFoldedAngle = 180;
constexpr float kFullTurn = 360;

} // namespace

void LinkageAligner::OnInitialize() {
    Setup();
    // `Solve` needs the length and the validity that `Setup` has just stored. Without
    // `solveAtInit` the lever first turns at a later update, reset or load.
    if (solveAtInit) {
        Solve();
    }
}

void LinkageAligner::Setup() {
    if (!usePivotField) {
        pivot = GetTransform().Parent();
    }
    valid = true;
    if (!pivot) {
        Log::Info("The linkage lever {} has no pivot, and stays as it is", GetGameObject().Name());
        valid = false;
    }
    if (!target) {
        Log::Info("The linkage lever {} has no target, and stays as it is", GetGameObject().Name());
        valid = false;
    }
    if (valid) {
        // Measured from the pose the lever has at this moment, so set-up must run while it stands
        // at its proper distance from the pivot.
        baseLength = Vector3::Distance(GetTransform().Position(), pivot->Position());
    }
}

void LinkageAligner::Solve() {
    if (!solveEnabled || !valid) {
        return;
    }
    Transform& lever = GetTransform();
    const Vector3 leverPosition = lever.Position();
    const Vector3 pivotPosition = pivot->Position();
    const Vector3 targetPosition = target->Position();
    const float c = Vector3::Distance(targetPosition, pivotPosition);
    const float e = Vector3::Distance(leverPosition, targetPosition);
    // The two distances to the target are taken afresh, but the third side is the length kept from
    // set-up.
    auto f = static_cast<float>(LinkageSolver::LawOfCosinesAngle(c, e, baseLength));

    const Vector3 toPivot = pivotPosition - leverPosition;
    const Vector3 toTarget = targetPosition - leverPosition;
    const Vector3 worldAxis = pivot->TransformVector(axis);
    const float side = Vector3::Dot(toTarget, worldAxis);

    // The lever first looks at its pivot, with `worldAxis` as the up hint. The rotation is held
    // relative to the pivot so that zeroing yaw or roll below works in the pivot's frame; the
    // final product multiplies the pivot's rotation back in.
    Quaternion relative = Quaternion::Inverse(pivot->Rotation()) * Quaternion::LookRotation(toPivot, worldAxis);
    if (zeroYaw || zeroRoll) {
        const Vector3 euler = relative.EulerAngles();
        relative = Quaternion::Euler(euler.x, zeroYaw ? 0 : euler.y, zeroRoll ? 0 : euler.z);
    }
    // A NaN would otherwise pass into the lever's rotation. The folded 180 gives the same turn on
    // either side, as 360 - 180 is 180 too.
    if (std::isnan(f)) {
        f = kFoldedAngle;
    }
    // The turn is about the lever's own x axis, once it faces the pivot. The sign of `side`
    // mirrors it: with no offset, an angle of 60 gives -60 when the target lies towards
    // `worldAxis`, and -300, the same as +60, when it lies on the other side.
    lever.SetRotation(pivot->Rotation() * relative *
                      Quaternion::Euler(angleOffset - (side < 0 ? kFullTurn - f : f), 0, 0));
}

void LinkageAligner::ComputeAxis() {
    if (Application::IsPlaying() || !pivot || !target) {
        return;
    }
    const Vector3 leverPosition = GetTransform().Position();
    const Vector3 toTarget = target->Position() - leverPosition;
    const Quaternion look =
        Quaternion::LookRotation(pivot->Position() - leverPosition, invertAxis ? -toTarget : toTarget);
    // The look's up vector is the part of the target direction square to the pivot direction.
    // Stored in the pivot's space, it turns with the pivot, and `Solve` brings it back to world
    // space.
    axis = pivot->InverseTransformDirection(look * Vector3::Up());
}

void LinkageAligner::DrawDebugLines() const {
    if (!target || !pivot) {
        return;
    }
    const Vector3 lever = GetTransform().Position();
    Debug::DrawLine(lever, lever + pivot->TransformVector(axis), Color::Magenta());
    Debug::DrawLine(pivot->Position(), lever, Color::Green());
    Debug::DrawLine(lever, target->Position(), Color::Blue());
    Debug::DrawLine(target->Position(), pivot->Position(), Color::Red());
}

void LinkageAligner::DescribeFields(FieldTable<LinkageAligner>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("solveEnabled", &LinkageAligner::solveEnabled);
    fields.Add("pivot", &LinkageAligner::pivot);
    fields.Add("usePivotField", &LinkageAligner::usePivotField);
    fields.Add("target", &LinkageAligner::target);
    fields.Add("angleOffset", &LinkageAligner::angleOffset);
    fields.Add("invertAxis", &LinkageAligner::invertAxis);
    fields.Add("zeroYaw", &LinkageAligner::zeroYaw);
    fields.Add("zeroRoll", &LinkageAligner::zeroRoll);
    fields.Add("axis", &LinkageAligner::axis);
    fields.Add("solveAtInit", &LinkageAligner::solveAtInit);
}

SITEWORK_MACHINE_PART(LinkageAligner);

} // namespace sitework
