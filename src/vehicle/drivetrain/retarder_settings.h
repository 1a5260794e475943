/// The braking curve of a hydraulic or exhaust retarder: torque (N m) over the driveline's rpm, in steps.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

enum class RetarderCurveType { Biased = 0, ThreePoint = 1 };

struct RetarderSettings {
    /// Number of steps of the driver's selector.
    int levels = 5;
    RetarderCurveType curveType = RetarderCurveType::Biased;
    /// Biased curve: from 0 at `curveStartRpm` to `maxTorque` at `curveEndRpm`.
    float maxTorque = 3500.0f;
    float curveStartRpm = 100.0f;
    float curveEndRpm = 2500.0f;
    float curveShape = 0.7f;
    /// Three-point curve: 0 at rpm 1, torque 1 at rpm 2, torque 2 at rpm 3 and above.
    float pointRpm1 = 100.0f;
    float pointRpm2 = 1000.0f;
    float pointTorque1 = 3500.0f;
    float pointRpm3 = 2500.0f;
    float pointTorque2 = 2000.0f;

    /// What content may set.
    static void DescribeFields(FieldTable<RetarderSettings>& fields);
};

} // namespace sitework
