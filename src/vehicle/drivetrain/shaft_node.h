/// A shaft in the driveline that passes loads unchanged and scales the drive torque; it keeps a momentum that no
/// derivative changes, and computes the torque that would make it track the load's speed.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

namespace sitework {

class ShaftNode : public InlineSimNode {
public:
    float torqueFactor = 1.0f;
    float angularMomentum = 0.0f;
    float trackingGain = 0.001f;
    float trackingTorque = 0.0f;

    std::string_view Name() const override { return "shaft"; }
    void GetState(SimState& state) override;
    void SetState(const SimState& state) override;
    void PropagateLoad() override;
    void PropagateTorque() override;
};

} // namespace sitework
