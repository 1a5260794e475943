/// An on-demand coupling: the primary output takes the whole input torque, the secondary only what the coupling
/// transfers between them to bring both to one speed, up to its lock factor.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

#include <memory>

namespace sitework {

struct CouplingSettings;

class CouplingNode : public SplitSimNode {
public:
    std::shared_ptr<CouplingSettings> settings;
    float loadTorqueFactor = 1.0f;

    CouplingNode();
    explicit CouplingNode(std::shared_ptr<CouplingSettings> shared);
    ~CouplingNode() override;

    std::string_view Name() const override { return "coupling"; }
    void PropagateLoad() override;
    void PropagateTorque() override;
    bool TakeStill(StillPicture& picture, float time) const override;
};

} // namespace sitework
