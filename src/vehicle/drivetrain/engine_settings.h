/// The tuning of a combustion engine: torque curve (N m over rpm), friction, idle control, stalling and starter, rev
/// limiter and fuel use. Shared by reference with the machine's settings; changes act at the next step.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

/// What holds the engine at idle.
enum class IdleMode { FrictionAtIdle = 0, ActiveControl = 1, None = 2 };

struct EngineSettings {
    /// Start of the main curve segment.
    float idleRpm = 1000.0f;
    /// End of the main segment, start of the falling one.
    float peakTorqueRpm = 4200.0f;
    /// End of the curve, where the net torque is 0.
    float maxRpm = 6500.0f;
    /// Low-pass the integrated momentum while the throttle is applied, at `smoothRate` per second.
    bool smoothMomentum = true;
    float smoothRate = 1.0f;
    /// Net torques above friction at idle and at the torque peak.
    float idleTorque = 135.0f;
    float peakTorque = 188.0f;
    /// Tangent factors of the main segment; the end one is used negated.
    float curveStartShape = 0.0f;
    float curveEndShape = 0.0f;
    /// kg m².
    float inertia = 0.5f;
    /// Friction torque at standstill, per rad/s, and a factor used squared times the square of rad/s.
    float frictionConstant = 20.0f;
    float frictionLinear = 0.1f;
    float frictionQuadratic = 0.01f;
    bool revLimiter = false;
    float revLimitRpm = 6000.0f;
    /// Seconds the fuel is cut each time the limiter trips.
    float revLimitCutTime = 0.075f;
    IdleMode idleMode = IdleMode::ActiveControl;
    /// Below idle the engine may stall.
    bool canStall = false;
    /// Shape of the segment below idle: its start rpm and end tangent.
    float lowCurveShape = 0.5f;
    /// Extra friction while stalled.
    float stallFriction = 25.0f;
    float starterStrength = 0.6f;
    /// Fuel per revolution at full load.
    float fuelPerRevolution = 0.16f;

    /// What content may set.
    static void DescribeFields(FieldTable<EngineSettings>& fields);
};

} // namespace sitework
