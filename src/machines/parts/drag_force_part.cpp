// Air and road resistance at one point of a machine: a drag against the travel that grows with the square of the speed,
// a pressing force along the point's downward axis that grows the same way, and a steady extra weight.
#include "machines/parts/drag_force_part.h"

#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

namespace sitework {

namespace {
/// Vehicle forces are scaled down with the masses of the content.
constexpr float kForceScale = 0.002f;
} // namespace

void DragForcePart::ComputeForces(const Vector3& velocity, const Vector3& up) {
    const float speed = velocity.Magnitude();
    dragForce = velocity * (-dragFactor * speed);
    downForce = up * -(downforceFactor * speed * speed);
    weightForce = Vector3::Down() * extraWeight;
    totalForce = dragForce * kForceScale + downForce * kForceScale + weightForce;
}

void DragForcePart::OnInitialize() {
    forcePoint = &GetTransform();
    if (!body) {
        body = GetMachine().GetBody();
    }
}

void DragForcePart::OnMachineFixedUpdate() {
    if (!body || !forcePoint) {
        return;
    }
    ComputeForces(body->Velocity(), forcePoint->Up());
    body->AddForceAtPosition(totalForce, forcePoint->Position());
}

void DragForcePart::DescribeFields(FieldTable<DragForcePart>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("body", &DragForcePart::body);
    fields.Add("dragFactor", &DragForcePart::dragFactor);
    fields.Add("downforceFactor", &DragForcePart::downforceFactor);
    fields.Add("extraWeight", &DragForcePart::extraWeight);
}

SITEWORK_MACHINE_PART(DragForcePart);

} // namespace sitework
