// A simple inertial engine with a rigid clutch: constant torque at full throttle up to a top speed, friction, and a
// clutch pedal that scales the locking torque.
#include "vehicle/drivetrain/simple_engine_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/sim_state.h"

#include <cmath>

namespace sitework {
float SimpleEngineNode::GetInertia() const {
    return std::fmax(inertiaSetting, kMinInertia);
}

void SimpleEngineNode::GetState(SimState& state) {
    inertia = GetInertia();
    SpinningSourceNode::GetState(state);
}

void SimpleEngineNode::PropagateTorque() {
    const float dt = SimSolver::GetDeltaTime();
    const float w = Mathf::Abs(angularMomentum) / inertia;
    const bool overSpeed = Mathf::Abs(angularMomentum) > inertia * Mathf::Abs(maxRpm) * RpmToRadPerSec;
    const float drive = overSpeed ? 0.0f : throttle * maxTorque;
    const float friction =
        (inertia * frictionAccel + w * (frictionLinear + w * (frictionQuadratic * frictionQuadratic))) *
        Mathf::Sign(-angularMomentum);
    const float engineTorque = drive + friction;
    // The shared speed after one step if engine and load were locked together.
    const float common =
        ((angularMomentum + output->loadMomentum) + (engineTorque + output->loadTorque * loadTorqueFactor) * dt) /
        (output->loadInertia + inertia);
    const float required = inertia * (common - angularMomentum / inertia) / dt - engineTorque;
    const float engagement = Mathf::Clamp01(1.0f - clutchPedal);
    output->driveTorque = -engagement * required;
    netTorque = engineTorque + engagement * required;
}

} // namespace sitework
