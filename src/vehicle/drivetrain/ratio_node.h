/// A fixed reduction in the driveline (a transfer case, a hub reduction).
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

namespace sitework {

class RatioNode : public InlineSimNode {
public:
    float ratio = 1.0f;

    std::string_view Name() const override { return "ratio"; }
    void PropagateLoad() override;
    void PropagateTorque() override;
};

} // namespace sitework
