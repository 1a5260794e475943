/// A shaft in the driveline that passes loads unchanged and scales the drive torque; it keeps a momentum that no
/// derivative changes, and computes the torque that would make it track the load's speed.
#pragma once

#include "vehicle/drivetrain/sim_node.h"

namespace sitework {

class ShaftNode : public SimNode {
public:
    float torqueFactor = 1.0f;
    float angularMomentum = 0.0f;
    float trackingGain = 0.001f;
    float trackingTorque = 0.0f;

    ShaftNode();

    std::string_view Name() const override { return "shaft"; }
    bool Bind() override { return BindInline(input, output); }
    void GetState(SimState& state) override;
    void SetState(const SimState& state) override;
    void PropagateLoad() override;
    void PropagateTorque() override;

private:
    SimConnection* input = nullptr;
    SimConnection* output = nullptr;
};

} // namespace sitework
