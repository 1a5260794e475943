/// A machine's stand-in among the traffic, on the machine's body: the crossings without lights queue it as they queue
/// a car, yet it never drives, senses or takes part in the traffic's comings and goings, and traffic yields to it.
#pragma once

#include "traffic/vehicles/traffic_vehicle.h"

namespace sitework {

class TrafficObstacleVehicle final : public TrafficVehicle {
public:
    bool IsObstacleVehicle() const override { return true; }
    void Init() override {}
    /// A machine is not crashed into as a car is.
    void HandleEnter(const Collision& /*collision*/) override {}

    static void DescribeFields(FieldTable<TrafficObstacleVehicle>& fields);

protected:
    void OnManagedUpdate() override {}
    void OnManagedFixedUpdate() override {}
    void OnManagedLateUpdate() override {}
};

} // namespace sitework
