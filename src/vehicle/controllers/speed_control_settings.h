/// The cruise control and the speed limiter of a drivetrain vehicle. Speeds in m/s.
#pragma once

#include <cstdint>

namespace sitework {

template <class T>
class FieldTable;
class VehicleDataBus;

struct SpeedControlSettings {
    /// m/s below which neither the cruise control nor the limiter may be set.
    static constexpr float kLeastSpeed = 1.388889f;
    /// Bus value (x 10000) of the brake or clutch at or below which a cruise control holds: a tenth of full travel.
    static constexpr std::int32_t kPedalSlack = 1000;

    bool cruiseEnabled = false;
    /// 100 km/h.
    float cruiseSpeed = 27.777779f;
    /// 15 km/h: below it the cruise control lets go.
    float cruiseMinSpeed = 4.1666667f;
    bool limiterEnabled = false;
    /// 50 km/h.
    float limitSpeed = 13.888889f;
    /// Throttle per m/s of speed error.
    float speedGain = 1.0f;
    /// Kept for the settings' layout; the controller does not read it.
    float spareSpeed = 4.1666667f;

    /// Whether the bus shows a vehicle that a cruise control may drive, whatever its speed: the engine running, a
    /// forward gear in, no retarder braking and neither brake nor clutch pressed past the slack.
    static bool MayHoldSpeed(const VehicleDataBus& bus);

    /// Raises speeds below the least ones, as the settings editor does.
    void Validate();

    static void DescribeFields(FieldTable<SpeedControlSettings>& fields);
};

} // namespace sitework
