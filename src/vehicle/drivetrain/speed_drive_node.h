/// A torque source that never spins its load faster than |command| x maxRpm: the drive of the simpler wheeled and
/// tracked machines, which set the command to -1, 0 or +1 each step.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

namespace sitework {

class SpeedDriveNode : public SourceSimNode {
public:
    /// -1..1; stored back after the low range and the rate are applied.
    float command = 0.0f;
    /// N m at full command.
    float maxTorque = 100.0f;
    /// The load's top speed at full command.
    float maxRpm = 500.0f;
    /// Where the command moves at `commandRate` per second, unless the rate is 1.
    float commandTarget = 0.0f;
    /// Quarters the command.
    bool lowRange = false;
    float commandRate = 0.0f;
    /// Ease the torque towards the command at `torqueRate` per second.
    bool smoothTorque = false;
    float torqueRate = 0.0f;
    float loadTorqueFactor = 0.95f;

    float GetCommandedTorque() const { return commandedTorque; }

    std::string_view Name() const override { return "speed drive"; }
    void PropagateTorque() override;
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    float commandedTorque = 0.0f;
};

} // namespace sitework
