/// What the sounds of a wheeled machine read of its vehicle controller: wheels, data bus, body, impacts and scraping.
/// The vehicle controller implements it on its own object.
#pragma once

#include "engine_api/math/vector3.h"

#include <cstdint>
#include <functional>

namespace sitework {

struct WheelSoundState {
    /// N.
    float load = 0;
    /// Of the wheel's suspension ray, in the world.
    Vector3 position;
    /// The ground under it has a material that is not plain road (surface kind other than 0).
    bool onRoughMaterial = false;
    bool grounded = false;
    float combinedSlip = 0;
    float normalizedLoad = 0;
    /// m/s.
    float contactVelocity = 0;
    float longitudinalSlipVelocity = 0;
};

class IVehicleSoundSource {
public:
    virtual ~IVehicleSoundSource() = default;

    virtual int GetWheelCount() const = 0;
    virtual WheelSoundState GetWheelSoundState(int wheel) const = 0;
    /// Fixed-point values of the data bus: input channel 0, vehicle state channel 1.
    virtual std::int32_t GetBusValue(int channel, int slot) const = 0;
    virtual void SetBusValue(int channel, int slot, std::int32_t value) = 0;
    virtual Vector3 GetBodyPosition() const = 0;
    virtual Vector3 GetForward() const = 0;
    /// m/s of the rigid body.
    virtual float GetBodySpeed() const = 0;
    virtual bool IsPaused() const = 0;
    virtual Vector3 GetImpactVelocity() const = 0;
    virtual Vector3 GetImpactPosition() const = 0;
    virtual Vector3 GetScrapeVelocity() const = 0;
    virtual Vector3 GetScrapePosition() const = 0;
    virtual bool IsScrapeOnHardSurface() const = 0;
    /// Called whenever the vehicle reports an impact.
    virtual void SetImpactListener(std::function<void()> listener) = 0;
};

} // namespace sitework
