/// Holds a set speed for a vehicle driven from the keyboard: once the vehicle drives in gear above 20 km/h with the
/// engine running and neither brake nor clutch pressed, it adds throttle through the standard input in proportion to
/// how far the speed is below the target.
#pragma once

#include "vehicle/addons/vehicle_add_on.h"

namespace sitework {

class VehicleDataBus;
class VehicleStandardInput;

class KeyboardCruiseControl final : public VehicleAddOn {
public:
    /// m/s above which the control engages (20 km/h).
    static constexpr float kEngageSpeed = 5.555556f;

    /// m/s (100 km/h).
    float targetSpeed = 27.777779f;
    /// Throttle per m/s below the target.
    float gain = 3.0f;

    /// The throttle offset for the state on the bus; 0 whenever the control is not engaged.
    float ThrottleFor(const VehicleDataBus& bus) const;

    static void DescribeFields(FieldTable<KeyboardCruiseControl>& fields);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    Ref<VehicleStandardInput> input;
};

} // namespace sitework
