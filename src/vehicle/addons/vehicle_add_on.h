/// The base of a component that extends a vehicle from beside it (drag, extra forces): it holds the vehicle.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class VehicleController;

class VehicleAddOn : public Behaviour {
public:
    Ref<VehicleController> GetVehicle() const { return vehicle; }
    void SetVehicle(Ref<VehicleController> value) { vehicle = std::move(value); }

    static void DescribeFields(FieldTable<VehicleAddOn>& fields);

protected:
    Ref<VehicleController> vehicle;
};

} // namespace sitework
