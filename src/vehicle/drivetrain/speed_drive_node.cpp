// A torque source that never spins its load faster than |command| x maxRpm: the drive of the simpler wheeled and
// tracked machines, which set the command to -1, 0 or +1 each step.
#include "vehicle/drivetrain/speed_drive_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/still_picture.h"

namespace sitework {
namespace {

constexpr float kLowRangeFactor = 0.25f;

} // namespace

void SpeedDriveNode::PropagateTorque() {
    const float dt = SimSolver::GetDeltaTime();
    if (lowRange) {
        command *= kLowRangeFactor;
    }
    if (commandRate != 1.0f) {
        command = Mathf::Lerp(command, commandTarget, commandRate * dt);
    }
    commandedTorque =
        smoothTorque ? Mathf::Lerp(commandedTorque, command * maxTorque, dt * torqueRate) : command * maxTorque;
    const float reach = Mathf::Abs(command) * output->loadInertia * maxRpm * RpmToRadPerSec;
    const float external = output->loadTorque * loadTorqueFactor;
    const float upper = (reach - output->loadMomentum) / dt - external;
    const float lower = (-reach - output->loadMomentum) / dt - external;
    output->driveTorque = Mathf::Abs(command) * Mathf::Clamp(commandedTorque, lower, upper);
}

bool SpeedDriveNode::TakeStill(StillPicture& picture, float /*time*/) const {
    picture.AddObject(*this);
    return true;
}

} // namespace sitework
