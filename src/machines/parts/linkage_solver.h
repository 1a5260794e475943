/// Turns the lever of a four-bar linkage, such as the rocker between a loader's bucket and its tilt link, so that it
/// follows a point that other parts move. The lever S turns about its local x axis; B is a pivot fixed beside it, A
/// the driven point that hangs from B, and C the lever's coupler eye, tied to A by a link of fixed length. The four
/// lengths are measured once by the author (`Calibrate`) and stored in the prefab; a solve measures only |S - A| and
/// closes both triangles with the law of cosines.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class Transform;

class LinkageSolver final : public MachineComponent {
public:
    bool solverEnabled = true;
    bool solveOnInit = false;
    Ref<Transform> targetPoint;  // A
    Ref<Transform> pivotPoint;   // B
    Ref<Transform> couplerPoint; // C
    /// Past its reach the lever turns by a small mapped angle instead of the direct one.
    bool clampAtReach = false;
    /// Degrees added to the solved turn.
    float angleOffset = 0;
    // Metres, as calibrated: |A - B|, |S - B|, |S - C|, |C - A| and the sum of the first two.
    double sideTargetPivot = 0;
    double sidePivotSelf = 0;
    double sideSelfCoupler = 0;
    double sideCouplerTarget = 0;
    double reach = 0;
    /// Calibrate with the negated A - B as the up direction.
    bool flipUp = false;
    bool lockYaw = false;
    bool lockRoll = false;
    /// The calibrated up direction, in the parent's space.
    Vector3 upAxis;
    /// A second calibrated direction, kept for the author; the solve does not read it.
    Vector3 secondAxis;
    /// Out of reach: angles (degrees) from 0..`reachAngleIn` map linearly onto 0..`reachAngleOut`.
    float reachAngleOut = 1.5f;
    float reachAngleIn = 1.53f;

    void OnInitialize() override { Init(); }
    // After the parts that move the driven point, every frame; and at each change of state, so that a machine out
    // of play stands as its parts were put.
    void OnMachineLateUpdate() override { Solve(); }
    void OnMachineStateChanged(int /*oldState*/, int /*newState*/) override { Solve(); }
    void OnMachineLoaded() override { Solve(); }

    void Init() override;
    void Solve();
    /// Measures the lengths and the up axis from where the four points stand. For the author: it does nothing in a
    /// running game, where the prefab's stored lengths hold.
    void Calibrate();
    /// The measuring step of `Calibrate`, run anywhere.
    void Measure();
    void DrawDebug() const;

    bool IsValid() const { return valid; }
    bool IsOutOfReach() const { return outOfReach; }

    static double Length(double x, double y, double z);
    /// Degrees of the angle opposite side a in the triangle of sides a, b, c; not a number when they make none.
    static double LawOfCosinesAngle(double a, double b, double c);

    static void DescribeFields(FieldTable<LinkageSolver>& fields);

private:
    bool valid = true;
    bool outOfReach = false;
    Ref<Transform> parentTransform;
};

} // namespace sitework
