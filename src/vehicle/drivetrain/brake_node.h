/// A brake actuator placed directly in front of one wheel: passes everything through and sets the wheel's brake.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

namespace sitework {

class BrakeNode : public InlineSimNode {
public:
    /// 0..1.
    float brakeInput = 0.0f;
    /// N m at full input.
    float maxBrakeTorque = 500.0f;

    std::string_view Name() const override { return "brake"; }
    /// True only when the output leads straight into a wheel.
    bool Bind() override;
    void PropagateLoad() override;
    void PropagateTorque() override;

private:
    WheelSimNode* wheel = nullptr;
};

} // namespace sitework
