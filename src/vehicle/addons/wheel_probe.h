/// Looks at the wheel states of its vehicle every frame and leaves them as they are: a place to stop in a debugger
/// and read them, with nothing else on the vehicle changed.
#pragma once

#include "vehicle/addons/vehicle_add_on.h"

namespace sitework {

class WheelProbe final : public VehicleAddOn {
public:
    static void DescribeFields(FieldTable<WheelProbe>& fields);

protected:
    void Update() override;
};

} // namespace sitework
