/// The three shapes of drivetrain node by their ports: a source drives one output, an inline node passes one input on
/// to one output, a split node shares one input between two outputs. Each sizes its ports and caches them in `Bind`;
/// a node whose ports may stand otherwise says so in a `Bind` of its own.
#pragma once

#include "vehicle/drivetrain/sim_node.h"

namespace sitework {

class SourceSimNode : public SimNode {
public:
    bool Bind() override { return BindSource(output); }

protected:
    SourceSimNode() { SetOutputCount(1); }

    SimConnection* output = nullptr;
};

class InlineSimNode : public SimNode {
public:
    bool Bind() override { return BindInline(input, output); }

protected:
    InlineSimNode() {
        SetInputCount(1);
        SetOutputCount(1);
    }

    SimConnection* input = nullptr;
    SimConnection* output = nullptr;
};

class SplitSimNode : public SimNode {
public:
    bool Bind() override { return BindSplit(input, output0, output1); }

protected:
    SplitSimNode() {
        SetInputCount(1);
        SetOutputCount(2);
    }

    SimConnection* input = nullptr;
    SimConnection* output0 = nullptr;
    SimConnection* output1 = nullptr;
};

/// A source that is a rotating mass: its state is the angular momentum, which the torque left over by the last
/// `PropagateTorque` turns.
class SpinningSourceNode : public SourceSimNode {
public:
    void ResetState() { angularMomentum = 0.0f; }
    void GetState(SimState& state) override;
    void SetState(const SimState& state) override;
    void GetDerivative(SimState& derivative) override;
    void ApplyState(const SimState& state) override;

protected:
    SpinningSourceNode() = default;

    /// kg m²/s.
    float angularMomentum = 0.0f;
    /// N m: what is left to turn the mass itself.
    float netTorque = 0.0f;
};

} // namespace sitework
