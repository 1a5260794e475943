// A torque source for the drivetrain: a rotating mass driven by a torque limited so that it never passes its top speed,
// coupled to the node downstream through an engagement (0 open, 1 closed) that sets how fast both sides are brought to
// one speed.
#include "vehicle/drivetrain/clutched_motor_sim_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/sim_solver.h"

#include <cmath>

namespace sitework {
void ClutchedMotorSimNode::Validate() {
    engagement = Mathf::Clamp01(engagement);
    inertia = std::fmax(inertia, kMinInertia);
    slowCouplingTime = 1.0f / responseRate;
}

void ClutchedMotorSimNode::PropagateTorque() {
    const float h = SimSolver::GetDeltaTime();
    const float momentum = angularMomentum;
    const float downMomentum = output->loadMomentum;
    const float downInertia = output->loadInertia;
    // The downstream side reports its load torque in the third value.
    const float downTorque = output->loadTorque * damping;
    const float reach = inertia * Mathf::Abs(maxRpm) * RpmToRadPerSec;
    const float motor =
        Mathf::Clamp(driveTorque, (-reach - momentum) / h - downTorque, (reach - momentum) / h - downTorque);
    const float v =
        Mathf::Lerp(std::fmax(h, slowCouplingTime), h, Mathf::InverseLerp(fullEngagementThreshold, 1.0f, engagement));
    couplingTorque = (downInertia * (motor * v + momentum) - inertia * (downMomentum + v * downTorque)) /
                     (v * (inertia + downInertia));
    const float transmitted = engagement * couplingTorque;
    output->driveTorque = transmitted;
    netTorque = motor - transmitted;
}

} // namespace sitework
