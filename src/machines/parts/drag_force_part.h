/// Air and road resistance at one point of a machine: a drag against the travel that grows with the square of the
/// speed, a pressing force along the point's downward axis that grows the same way, and a steady extra weight. The
/// last forces stay readable.
#pragma once

#include "engine_api/math/vector3.h"
#include "machines/core/machine_component.h"

namespace sitework {

class DragForcePart final : public MachineComponent {
public:
    /// The body that is pushed; unset, the machine body's own.
    Ref<Rigidbody> body;
    float dragFactor = 2.0f;
    float downforceFactor = 2.0f;
    /// A steady downward force, not scaled like the others.
    float extraWeight = 0;
    /// Where the force acts; its up axis points away from the downforce. The part's own transform.
    Ref<Transform> forcePoint;

    Vector3 dragForce;
    Vector3 downForce;
    Vector3 weightForce;
    Vector3 totalForce;

    /// The forces for a body moving at `velocity`, the point's up axis being `up`.
    void ComputeForces(const Vector3& velocity, const Vector3& up);

    void OnInitialize() override;
    void OnMachineFixedUpdate() override;

    static void DescribeFields(FieldTable<DragForcePart>& fields);
};

} // namespace sitework
