/// A simple inertial engine with a rigid clutch: constant torque at full throttle up to a top speed, friction, and
/// a clutch pedal that scales the locking torque. A source node for graphs without the full engine.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

namespace sitework {

class SimpleEngineNode : public SpinningSourceNode {
public:
    float throttle = 0.0f;
    /// N m at full throttle.
    float maxTorque = 100.0f;
    /// 0 engaged .. 1 disengaged.
    float clutchPedal = 0.0f;
    float inertiaSetting = 0.5f;
    /// Friction as a deceleration (rad/s²) times the inertia, plus linear and quadratic terms in rad/s.
    float frictionAccel = 10.0f;
    float frictionLinear = 0.0f;
    float frictionQuadratic = 0.03f;
    /// Above this no drive torque.
    float maxRpm = 500.0f;
    float loadTorqueFactor = 0.95f;

    float GetRpm() const { return angularMomentum / inertia * RadPerSecToRpm; }
    float GetInertia() const;

    std::string_view Name() const override { return "simple engine"; }
    /// Takes the inertia from its setting, once a step.
    void GetState(SimState& state) override;
    void PropagateTorque() override;

private:
    float inertia = 1.0f;
};

} // namespace sitework
