/// The driver of a wheeled machine: turns the player's steering and pedal axes into the vehicle's inputs on its data
/// bus (steering, throttle, brake and the drive direction). The steering follows the player's sensitivity and eases
/// with speed; one pedal axis accelerates and brakes, and at a stand braking selects reverse and accelerating
/// forward; while engaged the part holds a set speed until the player brakes.
#pragma once

#include "machines/core/i_cruise_control.h"
#include "machines/core/machine_component.h"

#include <string>

namespace sitework {

class VehicleController;

class CruiseControl final : public MachineComponent, public ICruiseControl {
public:
    /// The drive modes of the input channel's mode value.
    enum DriveMode : int { kNeutral = 1, kReverse = 2, kForward = 4 };
    /// The gear directions of the input channel's gear value.
    enum Direction : int { kBackward = -1, kStill = 0, kOnward = 1 };
    static constexpr std::string_view kSteerAxis = "Steer";
    static constexpr std::string_view kPedalAxis = "Pedal";

    std::string steerAxis{kSteerAxis};
    /// Positive accelerates, negative brakes.
    std::string pedalAxis{kPedalAxis};
    float steerOffset = 0.0f;
    float throttleOffset = 0.0f;
    /// Brake = clamp01(brakeOffset - pedal).
    float brakeOffset = 0.0f;
    /// The steering eases from full at `reductionStartSpeed` to `minSteerFactor` at `fullReductionSpeed` (km/h).
    bool speedSteering = true;
    float minSteerFactor = 0.7f;
    float fullReductionSpeed = 80.0f;
    float reductionStartSpeed = 25.0f;
    /// The vehicle whose data bus is written; the one on this object when unset.
    Ref<VehicleController> vehicle;
    bool engaged = false;
    /// km/h held while engaged.
    float targetSpeed = 30.0f;

    void OnInitialize() override;
    /// The input step runs in every physics step, ahead of the vehicle's own, so that the pedals of a frame drive
    /// each of its steps from the first.
    void OnMachineFixedUpdate() override;

    bool IsEngaged() const override { return engaged; }
    void Engage(float speed) override;
    void Disengage() override { engaged = false; }

    /// The steering curve of the player's options: sensitivity 0 cubic, 5 square, 10 linear; tilt steering squares.
    static float ShapeSteering(float steer, int controlMode, int sensitivity);
    /// The steering factor at `speedKmh` (signed), from the speed-dependent settings.
    float SpeedSteeringFactor(float speedKmh) const;

    static void DescribeFields(FieldTable<CruiseControl>& fields);

private:
    void SetDriveMode(int direction, int mode, int previousMode);
};

} // namespace sitework
