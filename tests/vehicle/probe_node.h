/// A node with ports of any number and no behaviour, to stand at either end of a node under test and expose the
/// connection records it shares with it.
#pragma once

#include "vehicle/drivetrain/sim_node.h"
#include "vehicle/drivetrain/sim_state.h"

namespace sitework::test {

class ProbeNode : public SimNode {
public:
    ProbeNode(int inputCount, int outputCount) {
        SetInputCount(inputCount);
        SetOutputCount(outputCount);
    }

    void Resize(int inputCount, int outputCount) {
        SetInputCount(inputCount);
        SetOutputCount(outputCount);
    }

    SimConnection& In(int port = 0) const { return *GetInputs()[static_cast<std::size_t>(port)]; }
    SimConnection& Out(int port = 0) const { return *GetOutputs()[static_cast<std::size_t>(port)]; }

    /// Reports a load of this momentum, inertia and torque into its input.
    void Report(float momentum, float inertia, float torque, int port = 0) const {
        SimConnection& c = In(port);
        c.loadMomentum = momentum;
        c.loadInertia = inertia;
        c.loadTorque = torque;
    }
};

} // namespace sitework::test
