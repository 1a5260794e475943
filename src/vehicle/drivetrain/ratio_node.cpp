#include "vehicle/drivetrain/ratio_node.h"

#include "vehicle/drivetrain/ratio_conversion.h"

namespace sitework {

RatioNode::RatioNode() {
    SetInputCount(1);
    SetOutputCount(1);
}

bool RatioNode::Bind() {
    input = Input(0);
    output = Output(0);
    return input != nullptr && output != nullptr;
}

void RatioNode::PropagateLoad() {
    RatioConversion::Load(*output, *input, ratio);
}

void RatioNode::PropagateTorque() {
    RatioConversion::Torque(*input, *output, ratio);
}

} // namespace sitework
