/// One axle of a drivetrain vehicle: its two wheels, which brakes they belong to, and how they steer.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

template <class T>
class FieldTable;
class VehicleWheelCollider;

struct AxleSetup {
    /// The brake groups of the brake balance.
    enum BrakeGroup : int { kFrontBrakes = 1, kRearBrakes = 2, kUnbraked = 3 };

    Ref<VehicleWheelCollider> leftWheel;
    Ref<VehicleWheelCollider> rightWheel;
    /// 1 front brakes, 2 rear brakes, 3 unbraked, other values middle.
    int brakeGroup = kFrontBrakes;
    /// `SteerMode` of the steering geometry; 0 not steered.
    int steerMode = 1;
    float steerFactor = 1.0f;

    static void DescribeFields(FieldTable<AxleSetup>& fields);
};

} // namespace sitework
