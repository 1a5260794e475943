// Drag and downforce on a vehicle at the surface's own point and up direction: drag against the velocity and downforce
// against the surface's up, both growing with the square of the speed.
#include "vehicle/addons/aerodynamic_surface.h"

#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "vehicle/core/vehicle_controller.h"

namespace sitework {

void VehicleAddOn::DescribeFields(FieldTable<VehicleAddOn>& fields) {
    fields.Add("vehicle", &VehicleAddOn::vehicle);
}

void AerodynamicSurface::DescribeFields(FieldTable<AerodynamicSurface>& fields) {
    fields.Inherit<VehicleAddOn>();
    fields.Add("dragCoefficient", &AerodynamicSurface::dragCoefficient);
    fields.Add("downforceCoefficient", &AerodynamicSurface::downforceCoefficient);
}

Vector3 AerodynamicSurface::Drag(const Vector3& velocity) const {
    return velocity * (-dragCoefficient * velocity.Magnitude());
}

Vector3 AerodynamicSurface::Downforce(const Vector3& velocity) const {
    return GetTransform().Up() * -(downforceCoefficient * velocity.SqrMagnitude());
}

void AerodynamicSurface::FixedUpdate() {
    Rigidbody* body = vehicle ? vehicle->GetBody() : nullptr;
    if (!body) {
        return;
    }
    const Vector3 velocity = body->Velocity();
    const float scale = vehicle->GetForceScale();
    const Vector3 at = GetTransform().Position();
    body->AddForceAtPosition(Drag(velocity) * scale, at);
    body->AddForceAtPosition(Downforce(velocity) * scale, at);
}

SITEWORK_COMPONENT(AerodynamicSurface);

} // namespace sitework
