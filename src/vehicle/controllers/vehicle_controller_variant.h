/// Wheel physics for a body that has wheels but no drivetrain and follows another vehicle: the rear body of an
/// articulated machine. It runs the same suspension, load, contact, tyre-force and hold steps as the vehicle
/// controller it derives from, over wheels listed as axles; its wheels roll free but for their brakes, which take the
/// main vehicle's brake and handbrake, and their forces follow the main vehicle's force settings.
#pragma once

#include "vehicle/controllers/wheel_axle.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/drivetrain/brake_settings.h"
#include "vehicle/drivetrain/brake_system.h"

#include <memory>
#include <vector>

namespace sitework {

class TireFriction;

class VehicleControllerVariant : public VehicleController {
public:
    /// The vehicle whose brakes, force settings and anti-roll or extra loads this body takes.
    Ref<VehicleController> mainVehicle;
    std::vector<WheelAxle> axles;
    BrakeSettings brakeSettings;
    std::shared_ptr<TireFriction> tireFriction;
    /// Collect and report impacts; this body hears no collisions, so the reports stay empty.
    bool contactReports = false;

    VehicleControllerVariant();
    ~VehicleControllerVariant() override;

    BrakeSystem& GetBrakes() { return brakes; }
    bool FollowsAnotherVehicle() const override { return true; }

    static void DescribeFields(FieldTable<VehicleControllerVariant>& fields);

protected:
    bool HearsCollisions() const override { return false; }
    void ConfigureVehicle() override;
    void OnSuspensionUpdated() override;
    void OnBeforeDrivetrain() override;
    /// It follows its main vehicle, which it must find in every step.
    bool CanWaitAtRest() const override { return false; }
    /// In the engine's step, as the vehicle controller's own.
    void FixedUpdate() override;

private:
    BrakeSystem brakes;
};

} // namespace sitework
