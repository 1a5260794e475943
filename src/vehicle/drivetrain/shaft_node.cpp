// A shaft in the driveline that passes loads unchanged and scales the drive torque; it keeps a momentum that no
// derivative changes, and computes the torque that would make it track the load's speed.
#include "vehicle/drivetrain/shaft_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/ratio_conversion.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/sim_state.h"

namespace sitework {

void ShaftNode::GetState(SimState& state) {
    state.momentum = angularMomentum;
}

void ShaftNode::SetState(const SimState& state) {
    angularMomentum = state.momentum;
}

void ShaftNode::PropagateLoad() {
    RatioConversion::PassLoad(*output, *input);
}

void ShaftNode::PropagateTorque() {
    output->driveTorque = torqueFactor * input->driveTorque;
    trackingTorque = Mathf::Lerp(input->driveTorque,
                                 (trackingGain * input->loadMomentum / input->loadInertia - angularMomentum) /
                                     SimSolver::GetDeltaTime(),
                                 torqueFactor);
}

} // namespace sitework
