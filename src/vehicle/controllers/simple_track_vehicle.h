/// The simplest tracked vehicle: eight wheels in two sides of four, each side on its own torque source, driven by
/// commands of -1, 0 or +1 per side. A side whose command is 0 brakes.
#pragma once

#include "vehicle/controllers/two_track_vehicle.h"

namespace sitework {

class SimpleTrackVehicle : public TwoTrackVehicle {
public:
    float maxRpm = 50.0f;
    float maxTorque = 3000.0f;
    /// N m of one side while its command is 0, a quarter on each wheel.
    float sideBrakeTorque = 5000.0f;
    /// -1, 0 or +1, written by the input component.
    int leftCommand = 0;
    int rightCommand = 0;

    static void DescribeFields(FieldTable<SimpleTrackVehicle>& fields);

protected:
    void ConfigureVehicle() override;
    void OnBeforeDrivetrain() override;
};

} // namespace sitework
