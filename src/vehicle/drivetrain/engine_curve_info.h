/// The figures of an engine's torque curve, tabulated for diagnostics and set-up screens.
#pragma once

namespace sitework {

struct EngineCurveInfo {
    float idleRpm = 0.0f;
    float idleNetTorque = 0.0f;
    float idleFriction = 0.0f;
    float peakTorqueRpm = 0.0f;
    float peakTorque = 0.0f;
    float peakTorqueFriction = 0.0f;
    /// Fuel per kWh at the torque peak.
    float peakTorqueSpecificFuel = 0.0f;
    float peakPowerRpm = 0.0f;
    float peakPowerKw = 0.0f;
    float peakPowerHp = 0.0f;
    float curveEndRpm = 0.0f;
    float curveEndFriction = 0.0f;
    /// The first rpm whose next 5-rpm sample has a positive net torque; -1 when none.
    float firstPositiveRpm = -1.0f;
    float firstPositiveFriction = 0.0f;
    /// The net torque turns negative above idle.
    bool negativeAboveIdle = false;
    /// The torque still rises above the torque peak's rpm.
    bool risesAbovePeak = false;
};

} // namespace sitework
