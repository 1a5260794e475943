/// Steers and brakes a towed wheeled machine from its towing vehicle: steering from the angle between the two, or a
/// scaled copy of the towing vehicle's steering, and scaled copies of its throttle, brake and handbrake, all written
/// into the towed machine's own vehicle inputs.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class VehicleController;

class TowedInputFollower final : public MachineComponent {
public:
    /// The hook mode in which the towing vehicle is looked up: the machine hangs on its host.
    static constexpr int kLinkMode = 1;

    bool steerByAngle = false;
    /// Degrees below which the angle counts as 0.
    float angleDeadZone = 10.0f;
    /// Used when `steerByAngle` is off.
    bool copySteering = false;
    float steeringFactor = 1.0f;
    bool copyInput1 = false;
    bool copyInput2 = false;
    bool copyInput3 = false;
    float input1Factor = 1.0f;
    float input2Factor = 1.0f;
    float input3Factor = 1.0f;
    /// The towed machine's vehicle; the one on this object when unset.
    Ref<VehicleController> vehicle;

    void OnInitialize() override { CheckSetup(); }
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnMachineFixedUpdate() override { FeedInputs(); }

    void CheckSetup();
    void LinkTowingVehicle(int mode);
    void FeedInputs();

    Ref<VehicleController> GetTowingVehicle() const { return towingVehicle; }
    float GetAngle() const { return angle; }
    float GetSteering() const { return steering; }

    static void DescribeFields(FieldTable<TowedInputFollower>& fields);

private:
    Ref<VehicleController> towingVehicle;
    float angle = 0.0f;
    float steering = 0.0f;
};

} // namespace sitework
