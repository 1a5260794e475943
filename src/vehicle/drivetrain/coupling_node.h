/// An on-demand coupling: the primary output takes the whole input torque, the secondary only what the coupling
/// transfers between them to bring both to one speed, up to its lock factor.
#pragma once

#include "vehicle/drivetrain/sim_node.h"

#include <memory>

namespace sitework {

struct CouplingSettings;

class CouplingNode : public SimNode {
public:
    std::shared_ptr<CouplingSettings> settings;
    float loadTorqueFactor = 1.0f;

    CouplingNode();
    explicit CouplingNode(std::shared_ptr<CouplingSettings> shared);
    ~CouplingNode() override;

    std::string_view Name() const override { return "coupling"; }
    bool Bind() override { return BindSplit(input, output0, output1); }
    void PropagateLoad() override;
    void PropagateTorque() override;

private:
    SimConnection* input = nullptr;
    SimConnection* output0 = nullptr;
    SimConnection* output1 = nullptr;
};

} // namespace sitework
