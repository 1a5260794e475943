/// The simplest tracked vehicle: eight wheels in two sides of four, each side on its own torque source, driven by
/// commands of -1, 0 or +1 per side. A side whose command is 0 brakes.
#pragma once

#include "vehicle/core/vehicle_controller.h"

#include <array>
#include <memory>

namespace sitework {

class SpeedDriveNode;
class TireFriction;
class VehicleWheelCollider;

class SimpleTrackVehicle : public VehicleController {
public:
    static constexpr int kWheelsPerSide = 4;

    /// Front to back.
    std::array<Ref<VehicleWheelCollider>, kWheelsPerSide> leftWheels;
    std::array<Ref<VehicleWheelCollider>, kWheelsPerSide> rightWheels;
    std::shared_ptr<TireFriction> tireFriction;
    float maxRpm = 50.0f;
    float maxTorque = 3000.0f;
    /// N m of one side while its command is 0, a quarter on each wheel.
    float sideBrakeTorque = 5000.0f;
    /// -1, 0 or +1, written by the input component.
    int leftCommand = 0;
    int rightCommand = 0;

    SimpleTrackVehicle();
    ~SimpleTrackVehicle() override;

    SpeedDriveNode* GetLeftDrive() const { return leftDrive.get(); }
    SpeedDriveNode* GetRightDrive() const { return rightDrive.get(); }

    static void DescribeFields(FieldTable<SimpleTrackVehicle>& fields);

protected:
    void ConfigureVehicle() override;
    void OnBeforeDrivetrain() override;

private:
    std::unique_ptr<SpeedDriveNode> leftDrive;
    std::unique_ptr<SpeedDriveNode> rightDrive;
    std::vector<std::unique_ptr<SimNode>> differentials;
};

} // namespace sitework
