// One cubic Bezier curve between two transforms of a machine, such as a hydraulic hose between two parts of an arm.
#include "machines/parts/hose_curve.h"

#include "engine_api/objects/transform.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/math_ex.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/parts/i_signed_driver.h"

namespace sitework {

namespace {
/// A signed value from minus to plus its maximum, as 0 to 1.
float SignedShare(const ISignedDriver& driver) {
    // The division gives -1 to 1, and the shift and halving bring that to 0 to 1: a value of -15
    // with a maximum of 30 gives (-0.5 + 1) * 0.5 = 0.25. Nothing clamps the result.
    return (driver.GetSignedValue() / driver.GetSignedMaximum() + 1.0f) * 0.5f;
}
} // namespace

// The shared driver wins over the start's own; with neither, the position is 0 and the handle
// rests at `startTangentMin`.
float HoseCurve::StartDriverPosition() const {
    if (sharedDriver) {
        return SignedShare(*sharedDriver);
    }
    return startDriver ? startDriver->GetPosition() : 0.0f;
}

float HoseCurve::EndDriverPosition() const {
    if (sharedDriver) {
        return SignedShare(*sharedDriver);
    }
    return endDriver ? endDriver->GetPosition() : 0.0f;
}

// The handles come out in the ends' own frames, so both updates still have to turn them. The blend
// is unclamped: a position of 1.2 carries a handle a fifth past its maximum setting.
void HoseCurve::ControlHandles(Vector3& startHandle, Vector3& endHandle) const {
    startHandle = Vector3::LerpUnclamped(startTangentMin, startTangentMax, StartDriverPosition());
    endHandle = Vector3::LerpUnclamped(endTangentMin, endTangentMax, EndDriverPosition());
}

void HoseCurve::UpdateLocal() {
    Vector3 a;
    Vector3 b;
    ControlHandles(a, b);
    const Quaternion inverseStart = Quaternion::Inverse(startTransform->Rotation());
    controlPoints[0] = Vector3::Zero();
    controlPoints[1] = a;
    controlPoints[3] = inverseStart * (endTransform->Position() - startTransform->Position());
    // Point 3 is filled first because this one builds on it. The product of the rotations is the
    // end's turn as seen from the start, which brings the end handle into the same frame.
    controlPoints[2] = controlPoints[3] + (inverseStart * endTransform->Rotation()) * b;
    referenceAxis = controlPoints[3];
}

void HoseCurve::UpdateWorld() {
    Vector3 a;
    Vector3 b;
    ControlHandles(a, b);
    const Vector3 startPosition = startTransform->Position();
    const Vector3 endPosition = endTransform->Position();
    controlPoints[0] = startPosition;
    controlPoints[1] = startPosition + startTransform->Rotation() * a;
    controlPoints[3] = endPosition;
    controlPoints[2] = endPosition + endTransform->Rotation() * b;
    referenceAxis = controlPoints[0] - controlPoints[3];
}

void HoseCurve::TransformBy(const PoseValue& pose) {
    for (Vector3& point : controlPoints) {
        // Turned first, then moved; the other order would swing the pose's position too.
        // `referenceAxis` stays as the last update left it.
        point = pose.position + pose.rotation * point;
    }
}

void HoseCurve::SetParameter(float value) {
    t = value;
}

Vector3 HoseCurve::Evaluate() const {
    return MathEx::BezierPoint(controlPoints, t);
}

Vector3 HoseCurve::Tangent() const {
    return MathEx::BezierDerivativeThird(controlPoints, t);
}

Quaternion HoseCurve::Orientation(const Vector3& point) const {
    const Vector3 d = Tangent();
    // The triple cross keeps the part of the reference cross that is square to the tangent, so
    // that up and forward make a right angle.
    const Vector3 up = TripleCross(d, ReferenceCross(point));
    return Quaternion::LookRotation(d, up);
}

std::vector<PoseValue> HoseCurve::Sample() {
    // The corrected count is written back to the field, so it holds for later calls too.
    if (sampleCount <= 1) {
        sampleCount = 2;
    }
    std::vector<PoseValue> poses(static_cast<std::size_t>(sampleCount));
    SampleInto(poses);
    return poses;
}

void HoseCurve::SampleInto(std::vector<PoseValue>& poses) {
    if (sampleCount <= 1) {
        sampleCount = 2;
    }
    // The count is at least 2 here, so this never divides by zero; 8 poses have 7 gaps, a step of
    // about 0.143.
    const float step = 1.0f / static_cast<float>(sampleCount - 1);
    float parameter = 0;
    // The parameter is summed, not multiplied, so the last one may miss 1 in the last digits.
    for (std::size_t i = 0; i < poses.size() && i < static_cast<std::size_t>(sampleCount); ++i) {
        // `Evaluate` and the tangent inside `Orientation` both read this parameter, so it is set
        // first; it stays at the last sample afterwards.
        SetParameter(parameter);
        const Vector3 point = Evaluate();
        poses[i] = {point, Orientation(point)};
        parameter += step;
    }
}

void HoseCurve::DrawGizmo(const Transform& frame, const std::vector<PoseValue>& poses) {
    if (poses.size() < 2) {
        return;
    }
    const Vector3 origin = frame.Position();
    const Quaternion rotation = frame.Rotation();
    for (std::size_t i = 0; i + 1 < poses.size(); ++i) {
        // Each pose is joined to the next, so 8 poses give 7 lines.
        Gizmos::DrawLine(origin + rotation * poses[i].position, origin + rotation * poses[i + 1].position);
    }
}

void HoseCurve::DescribeFields(FieldTable<HoseCurve>& fields) {
    fields.Add("sampleCount", &HoseCurve::sampleCount);
    fields.Add("startTransform", &HoseCurve::startTransform);
    fields.Add("startDriver", &HoseCurve::startDriver);
    fields.Add("sharedDriver", &HoseCurve::sharedDriver);
    fields.Add("startTangentMin", &HoseCurve::startTangentMin);
    fields.Add("startTangentMax", &HoseCurve::startTangentMax);
    fields.Add("endTransform", &HoseCurve::endTransform);
    fields.Add("endDriver", &HoseCurve::endDriver);
    fields.Add("endTangentMin", &HoseCurve::endTangentMin);
    fields.Add("endTangentMax", &HoseCurve::endTangentMax);
}

} // namespace sitework
