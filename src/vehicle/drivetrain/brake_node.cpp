// A brake actuator placed directly in front of one wheel: passes everything through and sets the wheel's brake.
#include "vehicle/drivetrain/brake_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/ratio_conversion.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

namespace sitework {

bool BrakeNode::Bind() {
    input = Input(0);
    output = Output(0);
    wheel = output != nullptr ? output->inputNode->AsWheel() : nullptr;
    return wheel != nullptr;
}

void BrakeNode::PropagateLoad() {
    if (input != nullptr) {
        RatioConversion::PassLoad(*output, *input);
    }
}

void BrakeNode::PropagateTorque() {
    if (input != nullptr) {
        output->driveTorque = input->driveTorque;
    }
    wheel->brakeTorque = Mathf::Clamp01(brakeInput) * maxBrakeTorque;
}

} // namespace sitework
