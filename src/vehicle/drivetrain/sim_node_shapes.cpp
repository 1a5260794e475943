// The state of a source that is a rotating mass: its angular momentum, handed to and taken from the solver.
#include "vehicle/drivetrain/sim_node_shapes.h"

#include "vehicle/drivetrain/sim_state.h"

namespace sitework {

void SpinningSourceNode::GetState(SimState& state) {
    state.momentum = angularMomentum;
}

void SpinningSourceNode::SetState(const SimState& state) {
    angularMomentum = state.momentum;
}

void SpinningSourceNode::GetDerivative(SimState& derivative) {
    derivative.momentum = netTorque;
}

void SpinningSourceNode::ApplyState(const SimState& state) {
    angularMomentum = state.momentum;
}

} // namespace sitework
