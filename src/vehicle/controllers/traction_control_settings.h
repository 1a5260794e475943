/// The traction control of a drivetrain vehicle: the engine's speed governor holds the driven wheels at a slip.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

enum class TractionMode : int { Off = 0, AdhesionSlip = 1, PeakSlip = 2, FixedSlip = 3 };

struct TractionControlSettings {
    int tractionMode = static_cast<int>(TractionMode::Off);
    /// Weight of the governor's wheel target against the engine's top speed.
    float tractionBlend = 1.0f;
    /// m/s of slip in the fixed-slip mode.
    float tractionSlip = 2.0f;

    static void DescribeFields(FieldTable<TractionControlSettings>& fields);
};

} // namespace sitework
