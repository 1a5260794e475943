/// A torque source for the drivetrain: a rotating mass driven by a torque limited so that it never passes its top
/// speed, coupled to the node downstream through an engagement (0 open, 1 closed) that sets how fast both sides are
/// brought to one speed.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

namespace sitework {

class ClutchedMotorSimNode : public SpinningSourceNode {
public:
    /// N m, set by the owner every step.
    float driveTorque = 0.0f;
    /// 0..1.
    float engagement = 1.0f;
    /// kg m², at least 0.01.
    float inertia = 1.0f;
    float maxRpm = 10.0f;
    /// Weight of the downstream load torque in the predictions.
    float damping = 1.0f;
    /// Per second; its inverse is the slow coupling time.
    float responseRate = 100.0f;
    /// Engagement above which the coupling time shrinks towards one step.
    float fullEngagementThreshold = 0.95f;

    /// Clamps the engagement, raises the inertia to its least and derives the slow coupling time.
    void Validate();
    float GetAngularVelocity() const { return angularMomentum / inertia; }
    float GetRpm() const { return GetAngularVelocity() * RadPerSecToRpm; }
    /// The torque that brings both sides to one speed, before the engagement scales it (last evaluation).
    float GetCouplingTorque() const { return couplingTorque; }

    std::string_view Name() const override { return "clutched motor"; }
    void PropagateTorque() override;

private:
    float slowCouplingTime = 0.01f;
    float couplingTorque = 0.0f;
};

} // namespace sitework
