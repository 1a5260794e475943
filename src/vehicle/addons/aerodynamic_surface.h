/// Drag and downforce on a vehicle at the surface's own point and up direction: drag against the velocity and
/// downforce against the surface's up, both growing with the square of the speed.
#pragma once

#include "vehicle/addons/vehicle_add_on.h"

namespace sitework {

class AerodynamicSurface final : public VehicleAddOn {
public:
    float dragCoefficient = 1.0f;
    float downforceCoefficient = 1.0f;

    /// The two forces, before the vehicle's force scale, for a body velocity.
    Vector3 Drag(const Vector3& velocity) const;
    Vector3 Downforce(const Vector3& velocity) const;

    static void DescribeFields(FieldTable<AerodynamicSurface>& fields);

protected:
    void FixedUpdate() override;
};

} // namespace sitework
