/// How a vehicle's steering input becomes wheel angles. Shared with the vehicle's settings; changes act at the next
/// physics step.
#pragma once

#include "engine_api/math/vector3.h"

#include <optional>

namespace sitework {

template <class T>
class FieldTable;

struct SteeringSettings {
    /// Degrees at full input.
    float maxSteerAngle = 35.0f;
    /// Degrees added to left wheels and taken from right ones.
    float toeAngle = 0.0f;
    bool useAckermann = false;
    /// Vehicle-frame position of the point all geometric angles turn around; geometric steering needs it.
    std::optional<Vector3> ackermannCentre;
    /// Vehicle-frame position from which the automatic factors are measured; without it they are 1.
    std::optional<Vector3> factorReference;
    /// Per second: how fast the applied input follows the driver's.
    float steerRate = 2.0f;

    /// What content may set.
    static void DescribeFields(FieldTable<SteeringSettings>& fields);
};

} // namespace sitework
