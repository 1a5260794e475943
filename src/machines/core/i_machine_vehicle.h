/// What a machine asks of the part that drives it: its body, the two requests that stop or slow the drive, the
/// driver's inputs on its data bus and its top speed. The vehicle controller implements it.
#pragma once

namespace sitework {

class MachineComponent;
class Rigidbody;
class Transform;

class IMachineVehicle {
public:
    virtual ~IMachineVehicle() = default;

    virtual MachineComponent& VehiclePart() = 0;
    /// The body whose velocity is the machine's speed; unset while it has none.
    virtual Rigidbody* VehicleBody() = 0;
    /// The drive-blocked request (`stopRequest`) and the over-limit request (`speedLimitRequest`).
    virtual bool GetStopRequest() const = 0;
    virtual void SetStopRequest(bool on) = 0;
    virtual void SetSpeedLimitRequest(bool on) = 0;
    /// Vehicle-state value 11 below 0.
    virtual bool IsReversing() const = 0;
    /// Input value 2 or input value 3 above 0.
    virtual bool IsBraking() const = 0;
    /// Input value 5 = 0 and input value 6 = 1: no throttle, the parking brake on.
    virtual void ParkDataBus() = 0;
    /// The wheels' rays off while the machine stands parked on a carrier, on again once it is let go: carried, its
    /// wheels would take the deck under them for the ground, and push and hold it as they would hold the machine.
    virtual void UpdateWheelRays() {}
    /// km/h, from the vehicle's settings.
    virtual float MaxSpeed() const = 0;
    /// The wheels of a body that another vehicle pulls, such as the rear of an articulated machine: never the part
    /// that drives the machine.
    virtual bool FollowsAnotherVehicle() const { return false; }
};

} // namespace sitework
