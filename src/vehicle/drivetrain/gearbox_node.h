/// A simple gearbox in the driveline: the ratio of the selected entry of its table, no shifting logic.
#pragma once

#include "vehicle/drivetrain/gear_ratio_table.h"
#include "vehicle/drivetrain/sim_node_shapes.h"

#include <memory>

namespace sitework {

class GearboxNode : public InlineSimNode {
public:
    /// Index into the table; clamped into it at each step.
    int gear = 0;
    std::shared_ptr<GearRatioTable> ratioTable = std::make_shared<GearRatioTable>();
    /// The ratio in use this step.
    float ratio = 1.0f;
    float inverseRatio = 1.0f;

    std::string_view Name() const override { return "gearbox"; }
    void BeginStep() override;
    void PropagateLoad() override;
    void PropagateTorque() override;
};

} // namespace sitework
