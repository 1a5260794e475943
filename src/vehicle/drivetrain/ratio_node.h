/// A fixed reduction in the driveline (a transfer case, a hub reduction).
#pragma once

#include "vehicle/drivetrain/sim_node.h"

namespace sitework {

class RatioNode : public SimNode {
public:
    float ratio = 1.0f;

    RatioNode();

    std::string_view Name() const override { return "ratio"; }
    bool Bind() override { return BindInline(input, output); }
    void PropagateLoad() override;
    void PropagateTorque() override;

private:
    SimConnection* input = nullptr;
    SimConnection* output = nullptr;
};

} // namespace sitework
