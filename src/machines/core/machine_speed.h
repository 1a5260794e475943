/// A driving machine's speed along its heading (km/h, as the body moves at the moment of asking), the limits a place or
/// a part sets on it, the odometer that books its distance into the company's statistics and the achievements, its
/// cruise control, and what it asks of its vehicle: to stop, to keep under a limit.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <utility>

namespace sitework {

class ICruiseControl;
class Machine;

class MachineSpeed {
public:
    explicit MachineSpeed(Machine& owner) : machine(owner) {}
    MachineSpeed(const MachineSpeed&) = delete;
    MachineSpeed& operator=(const MachineSpeed&) = delete;

    /// Signed, along the vehicle's forward; 0 unless driving.
    float Kmh() const;
    float AbsKmh() const;
    /// The speed in the player's unit, and in mph.
    std::pair<float, float> Display();
    float Max() const;
    void SetLimit(float limit);
    /// No limit, and the vehicle told that none is exceeded.
    void ClearLimit();
    float Limit() const { return limit; }
    bool IsOverLimit();
    bool IsOverThreshold();
    void SetPartFlag(bool on) { partFlag = on; }
    /// Set while a machine that needs a tag has none.
    void SetTagFlag(bool on) { tagFlag = on; }
    void UpdateOdometer();
    void SetCruiseControl(Ref<ICruiseControl> control) { cruiseControl = std::move(control); }
    bool HasCruiseControl() const { return static_cast<bool>(cruiseControl); }
    void ToggleCruiseControl(bool forceOff);
    bool IsCruiseControlEngaged() const;
    Vector3 LastPosition() const { return lastPosition; }

    /// The vehicle's requests and answers; none without a vehicle.
    bool IsStopRequested() const;
    void RequestStop(bool stop);
    void RequestSpeedLimit(bool exceeded);
    bool IsReversing() const;
    bool IsBraking() const;

private:
    Machine& machine;
    bool partFlag = false;
    bool tagFlag = false;
    float limit = 0.0f;
    bool limitActive = false;
    Vector3 lastPosition;
    Ref<ICruiseControl> cruiseControl;
};

} // namespace sitework
