// Turns the lever of a four-bar linkage, such as the rocker between a loader's bucket and its tilt link, so that it
// follows a point that other parts move.
#include "machines/parts/linkage_solver.h"

#include "engine_api/math/color.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"

#include <cmath>

namespace sitework {
namespace {

// Closes two triangles that share the side from the lever to the driven point, and turns the lever
// by the sum of their angles, in degrees. `Measure` stores the side lengths and the up axis from a
// pose, and `Solve` works from them. `Init` has to come before the first `Solve`: it caches the
// parent in whose frame the turn is built, or marks the lever invalid when there is none.
constexpr double kRadToDeg = 57.29577951308232;

double Distance(const Vector3& a, const Vector3& b) {
    return LinkageSolver::Length(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y,
                                 static_cast<double>(a.z) - b.z);
}

} // namespace

double LinkageSolver::Length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

double LinkageSolver::LawOfCosinesAngle(double a, double b, double c) {
    // Sides 5, 3, 4 give 0 / -24 and so 90 degrees. Sides 10, 3, 4 give -3.125, outside the range
    // of a cosine, and `acos` returns not a number, which `Solve` tests for.
    return std::acos((a * a - b * b - c * c) / (-2.0 * b * c)) * kRadToDeg;
}

void LinkageSolver::Init() {
    parentTransform = GetTransform().Parent();
    if (!parentTransform) {
        valid = false;
        Log::Info("The linkage lever {} has no parent to turn in, and stays as it is", GetGameObject().Name());
    }
    if (solveOnInit) {
        Solve();
    }
}

// The target and the pivot must be set; the coupler point is not read, as its lengths are stored.
void LinkageSolver::Solve() {
    if (!solverEnabled || !valid) {
        return;
    }
    Transform& self = GetTransform();
    const Transform& parent = *parentTransform;
    const Vector3 a = targetPoint->Position();
    const Vector3 b = pivotPoint->Position();
    const Vector3 s = self.Position();
    const Vector3 fromTargetToPivot = a - b; // dAB
    const Vector3 pivotFromSelf = b - s;     // dBS

    const Vector3 targetLocal = self.InverseTransformPoint(a);
    const double u = Length(targetLocal.x, targetLocal.y, targetLocal.z);
    // The angle at the lever between the pivot and the driven point; beta is the one between the
    // driven point and the coupler eye.
    double alpha = LawOfCosinesAngle(sideTargetPivot, u, sidePivotSelf);
    double beta = LawOfCosinesAngle(sideCouplerTarget, sideSelfCoupler, u);
    if (std::isnan(alpha)) {
        alpha = Vector3::Angle(pivotFromSelf, a - s); // the triangle cannot close
    }
    if (clampAtReach) {
        outOfReach = u >= reach;
        if (outOfReach) {
            // The reach is both sides laid in one line, the furthest the driven point can be.
            // Beyond it the measured angle is scaled: 0.765 of 1.53 degrees gives 1.5 * 0.5 =
            // 0.75, and anything from 1.53 up gives 1.5.
            alpha = reachAngleOut * Mathf::Clamp01(Vector3::Angle(a - s, pivotFromSelf) / reachAngleIn);
        }
    }
    if (std::isnan(beta)) {
        // Zero leaves the coupler eye on the line to the driven point.
        beta = 0;
    }
    const Vector3 up = parent.TransformVector(upAxis);
    // The law of cosines does not tell the side, so the sign comes from whether the driven point
    // lies above or below the pivot along the up axis.
    if (Vector3::Dot(fromTargetToPivot, up) <= 0) {
        alpha = -alpha;
    }
    Quaternion local = Quaternion::Inverse(parent.Rotation()) * Quaternion::LookRotation(pivotFromSelf, up);
    if (lockYaw || lockRoll) {
        const Vector3 euler = local.EulerAngles();
        local = Quaternion::Euler(euler.x, lockYaw ? 0 : euler.y, lockRoll ? 0 : euler.z);
    }
    // Multiplied on the right, this turns about the lever's own x axis, after the locks have
    // acted. With an offset of 90, alpha 30 and beta 50 the turn is 10 degrees; with alpha negated
    // it is 70.
    local = local * Quaternion::Euler(angleOffset - static_cast<float>(beta + alpha), 0, 0);
    self.SetRotation(parent.Rotation() * local);
}

void LinkageSolver::Calibrate() {
    if (Application::IsPlaying()) {
        return;
    }
    Measure();
}

void LinkageSolver::Measure() {
    // A missing point leaves the earlier calibration untouched.
    if (!targetPoint || !pivotPoint || !couplerPoint) {
        return;
    }
    const Ref<Transform> parent = GetTransform().Parent();
    const Vector3 s = GetTransform().Position();
    const Vector3 a = targetPoint->Position();
    const Vector3 b = pivotPoint->Position();
    const Vector3 c = couplerPoint->Position();
    const Vector3 upHint = flipUp ? b - a : a - b;
    // `LookRotation` squares the hint to the line from lever to pivot, so this up leans to the
    // driven point's side, or away from it with `flipUp`.
    const Vector3 up = Quaternion::LookRotation(b - s, upHint) * Vector3::Up();
    const Vector3 second = Quaternion::LookRotation(a - b, s - b) * Vector3::Up();
    // Kept in the parent's space so that it turns with the machine; `Solve` takes it back to world
    // space.
    upAxis = parent ? parent->InverseTransformDirection(up) : up;
    secondAxis = parent ? parent->InverseTransformDirection(second) : second;
    sideTargetPivot = Distance(a, b);
    sidePivotSelf = Distance(s, b);
    sideSelfCoupler = Distance(s, c);
    sideCouplerTarget = Distance(c, a);
    reach = sideTargetPivot + sidePivotSelf;
}

void LinkageSolver::DrawDebug() const {
    if (!targetPoint || !pivotPoint || !couplerPoint) {
        return;
    }
    const Vector3 s = GetTransform().Position();
    const Vector3 a = targetPoint->Position();
    const Vector3 b = pivotPoint->Position();
    const Vector3 c = couplerPoint->Position();
    // Drawn from where the points stand now, not from the stored lengths.
    Debug::DrawLine(s, a, Color::Gray());
    Debug::DrawLine(s, c, Color::Green());
    Debug::DrawLine(b, s, Color::Blue());
    Debug::DrawLine(b, a, Color::Red());
    Debug::DrawLine(c, a, Color::Yellow());
}

void LinkageSolver::DescribeFields(FieldTable<LinkageSolver>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("solverEnabled", &LinkageSolver::solverEnabled);
    fields.Add("solveOnInit", &LinkageSolver::solveOnInit);
    fields.Add("targetPoint", &LinkageSolver::targetPoint);
    fields.Add("pivotPoint", &LinkageSolver::pivotPoint);
    fields.Add("couplerPoint", &LinkageSolver::couplerPoint);
    fields.Add("clampAtReach", &LinkageSolver::clampAtReach);
    fields.Add("angleOffset", &LinkageSolver::angleOffset);
    fields.Add("sideTargetPivot", &LinkageSolver::sideTargetPivot);
    fields.Add("sidePivotSelf", &LinkageSolver::sidePivotSelf);
    fields.Add("sideSelfCoupler", &LinkageSolver::sideSelfCoupler);
    fields.Add("sideCouplerTarget", &LinkageSolver::sideCouplerTarget);
    fields.Add("reach", &LinkageSolver::reach);
    fields.Add("flipUp", &LinkageSolver::flipUp);
    fields.Add("lockYaw", &LinkageSolver::lockYaw);
    fields.Add("lockRoll", &LinkageSolver::lockRoll);
    fields.Add("upAxis", &LinkageSolver::upAxis);
    fields.Add("secondAxis", &LinkageSolver::secondAxis);
    fields.Add("reachAngleOut", &LinkageSolver::reachAngleOut);
    fields.Add("reachAngleIn", &LinkageSolver::reachAngleIn);
}

SITEWORK_MACHINE_PART(LinkageSolver);

} // namespace sitework
