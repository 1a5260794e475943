// A fixed reduction in the driveline (a transfer case, a hub reduction).
#include "vehicle/drivetrain/ratio_node.h"

#include "vehicle/drivetrain/ratio_conversion.h"

namespace sitework {

void RatioNode::PropagateLoad() {
    RatioConversion::Load(*output, *input, ratio);
}

void RatioNode::PropagateTorque() {
    RatioConversion::Torque(*input, *output, ratio);
}

} // namespace sitework
