/// The steering aids of a drivetrain vehicle: a counter-steer help against drift and a limit of the steering by the
/// grip of the steered wheels.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

enum class SteeringLimitMode : int { Off = 0, AdhesionSlip = 1, PeakSlip = 2, FixedSlip = 3 };

struct SteeringAidSettings {
    /// The limit acts before the help, else after it.
    bool limitFirst = false;
    bool helpEnabled = false;
    float helpStrength = 1.0f;
    int limitMode = static_cast<int>(SteeringLimitMode::Off);
    /// Divisor factor of the limit; 0 or less switches the limit off.
    float limitFactor = 1.0f;
    /// 0 clamps the steering to the limit, 1 scales it by the limit.
    float limitBlend = 0.5f;
    /// m/s of slip in the fixed-slip mode.
    float limitSlip = 2.0f;

    static void DescribeFields(FieldTable<SteeringAidSettings>& fields);
};

} // namespace sitework
