// A differential with an adjustable split: its input's drive goes to the two outputs in the shares (1 - split) and
// split, and a lock pulls the two output speeds together.
#include "vehicle/drivetrain/differential_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/still_picture.h"

namespace sitework {

void DifferentialNode::PropagateLoad() {
    const SimConnection& a = *output0;
    const SimConnection& b = *output1;
    // Scaled so that the larger share is 1: split 0.3 gives 1 and 0.6. Their sum is therefore at
    // least 1, and the division by it below never meets 0.
    const float shareA = Mathf::Clamp01(2.0f * (1.0f - split));
    const float shareB = Mathf::Clamp01(2.0f * split);
    input->loadInertia = shareA * a.loadInertia + shareB * b.loadInertia;
    const float effective = input->loadInertia / (shareA + shareB);
    input->loadMomentum =
        effective * (shareA * a.loadMomentum / a.loadInertia + shareB * b.loadMomentum / b.loadInertia);
    // The lock lifts each share towards 1, so a lightly driven output still sends its load torque
    // upstream: share 0.6 at lock 0.2 counts as 0.68.
    const float lockA = lock + shareA * (1.0f - lock);
    const float lockB = lock + shareB * (1.0f - lock);
    input->loadTorque = effective * (lockA * a.loadTorque / a.loadInertia + lockB * b.loadTorque / b.loadInertia);
}

void DifferentialNode::PropagateTorque() {
    SimConnection& a = *output0;
    SimConnection& b = *output1;
    const float dt = SimSolver::GetDeltaTime();
    a.driveTorque = input->driveTorque * (1.0f - split);
    b.driveTorque = input->driveTorque * split;
    // `lock` times the torque that would bring both outputs to one speed within the step, so 0.2
    // closes a fifth of the predicted gap. The split torques are part of that prediction and must
    // be written first.
    const float g = lock *
                    (a.loadInertia * (b.loadMomentum + dt * (b.driveTorque + lockGain * b.loadTorque)) -
                     b.loadInertia * (a.loadMomentum + dt * (a.driveTorque + lockGain * a.loadTorque))) /
                    (dt * (a.loadInertia + b.loadInertia));
    a.driveTorque += g;
    b.driveTorque -= g;
}

bool DifferentialNode::TakeStill(StillPicture& picture, float /*time*/) const {
    picture.AddObject(*this);
    return true;
}

} // namespace sitework
