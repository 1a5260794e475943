// A simple gearbox in the driveline: the ratio of the selected entry of its table, no shifting logic.
#include "vehicle/drivetrain/gearbox_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/ratio_conversion.h"

namespace sitework {

void GearboxNode::BeginStep() {
    const int count = static_cast<int>(ratioTable->ratios.size());
    if (count == 0) {
        gear = 0;
        ratio = 1.0f;
    } else {
        gear = Mathf::Clamp(gear, 0, count - 1);
        ratio = ratioTable->ratios[static_cast<std::size_t>(gear)];
    }
    inverseRatio = 1.0f / ratio;
}

void GearboxNode::PropagateLoad() {
    RatioConversion::Load(*output, *input, ratio);
}

void GearboxNode::PropagateTorque() {
    RatioConversion::Torque(*input, *output, ratio);
}

} // namespace sitework
