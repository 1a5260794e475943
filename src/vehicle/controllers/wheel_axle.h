/// One axle of a body without a drivetrain of its own: its two wheels and where they sit in the brake balance.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

template <class T>
class FieldTable;
class VehicleWheelCollider;

struct WheelAxle {
    /// 1 and 2 put the wheels at the front and rear ends of the brake balance, 3 leaves them unbraked, any other
    /// value puts them in the middle.
    enum BrakeMode : int { kFrontEnd = 1, kRearEnd = 2, kUnbraked = 3 };

    Ref<VehicleWheelCollider> leftWheel;
    Ref<VehicleWheelCollider> rightWheel;
    int brakeMode = 0;

    static void DescribeFields(FieldTable<WheelAxle>& fields);
};

} // namespace sitework
