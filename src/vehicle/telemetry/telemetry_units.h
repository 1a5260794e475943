/// The conversions that the telemetry pages apply to what they sample.
#pragma once

namespace sitework::telemetry_units {

/// m/s to miles an hour.
inline constexpr float kMphPerMetrePerSecond = 2.237f;
/// m/s² in one g.
inline constexpr float kGravity = 9.807f;
/// Newtons to kilograms-force.
inline constexpr float kNewtonsToKilograms = 0.10196798f;
/// Seconds in an hour.
inline constexpr float kSecondsPerHour = 3600.0f;
/// Millimetres in a metre.
inline constexpr float kMillimetresPerMetre = 1000.0f;

} // namespace sitework::telemetry_units
