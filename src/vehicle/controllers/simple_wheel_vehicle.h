/// The simplest wheeled vehicle: four wheels, the front two steered, the rear two driven by one torque source through
/// a differential, with analogue throttle, brake and steering.
#pragma once

#include "vehicle/core/vehicle_controller.h"

#include <memory>

namespace sitework {

class DiffNode;
class SpeedDriveNode;
class TireFriction;
class VehicleWheelCollider;

class SimpleWheelVehicle : public VehicleController {
public:
    Ref<VehicleWheelCollider> frontLeftWheel;
    Ref<VehicleWheelCollider> frontRightWheel;
    Ref<VehicleWheelCollider> rearLeftWheel;
    Ref<VehicleWheelCollider> rearRightWheel;
    std::shared_ptr<TireFriction> tireFriction;
    float maxTorque = 500.0f;
    /// N m on each wheel at full brake.
    float maxBrakeTorque = 1000.0f;
    /// Degrees.
    float maxSteerAngle = 45.0f;
    float maxRpm = 50.0f;
    /// Written by the input component: throttle -1..1, brake 0..1, steering -1..1.
    float throttle = 0.0f;
    float brake = 0.0f;
    float steering = 0.0f;

    SimpleWheelVehicle();
    ~SimpleWheelVehicle() override;

    SpeedDriveNode* GetDrive() const { return drive.get(); }

    static void DescribeFields(FieldTable<SimpleWheelVehicle>& fields);

protected:
    void ConfigureVehicle() override;
    void OnSuspensionUpdated() override;
    void OnBeforeDrivetrain() override;

private:
    std::unique_ptr<SpeedDriveNode> drive;
    std::unique_ptr<DiffNode> differential;
};

} // namespace sitework
