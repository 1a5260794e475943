// A retarder on the driveline: passes loads and torque through and, at selector level 1 or more, brakes against the
// direction of rotation with its share of the curve.
#include "vehicle/drivetrain/retarder_node.h"

#include "engine_api/math/mathf.h"
#include "foundation/math/math_ex.h"
#include "vehicle/drivetrain/ratio_conversion.h"
#include "vehicle/drivetrain/retarder_settings.h"
#include "vehicle/drivetrain/still_picture.h"

namespace sitework {

// Adds a speed-dependent braking torque to the drive torque that runs through the node. The load
// pass turns the downstream momentum and inertia into an rpm, and the torque pass of the same
// evaluation looks that rpm up on the curve, so PropagateLoad must come before PropagateTorque.
// The selector level is clamped once per step, ahead of both.
RetarderNode::RetarderNode() : settings(std::make_shared<RetarderSettings>()) {}

RetarderNode::~RetarderNode() = default;

float RetarderNode::GetRatedRpm() const {
    switch (settings->curveType) {
    case RetarderCurveType::Biased: return settings->curveEndRpm;
    case RetarderCurveType::ThreePoint: return settings->pointRpm2;
    }
    return 0.0f;
}

float RetarderNode::GetEndRpm() const {
    switch (settings->curveType) {
    case RetarderCurveType::Biased: return settings->curveEndRpm;
    case RetarderCurveType::ThreePoint: return settings->pointRpm3;
    }
    return 0.0f;
}

float RetarderNode::Curve(float rpm) {
    const RetarderSettings& s = *settings;
    const float r = Mathf::Abs(rpm);
    switch (s.curveType) {
    case RetarderCurveType::Biased:
        return MathEx::Gain(curveCache, Mathf::InverseLerp(s.curveStartRpm, s.curveEndRpm, r), s.curveShape) *
               s.maxTorque;
    case RetarderCurveType::ThreePoint:
        if (r <= s.pointRpm1) {
            return 0.0f;
        }
        // With the default points, 1000 rpm gives 3500 N m, and the torque then falls to 2000 N m
        // at 2500 rpm.
        if (r <= s.pointRpm2) {
            return MathEx::HermiteBetweenPoints(s.pointRpm1, 0.0f, s.pointRpm2, s.pointTorque1, r);
        }
        if (r <= s.pointRpm3) {
            return MathEx::HermiteBetweenPoints(s.pointRpm2, s.pointTorque1, s.pointRpm3, s.pointTorque2, r);
        }
        return s.pointTorque2;
    }
    return 0.0f;
}

// A missing input leaves a null pointer here, which both propagate methods test for, so the node
// can also stand at the head of a line.
bool RetarderNode::Bind() {
    input = Input(0);
    return BindSource(output);
}

void RetarderNode::BeginStep() {
    // Keeps the share of the curve at 1 or below. With no levels the selector becomes 0, and
    // PropagateTorque then skips its division by the level count.
    level = Mathf::Clamp(level, 0, settings->levels);
}

void RetarderNode::PropagateLoad() {
    loadRpm = output->loadMomentum / output->loadInertia * RadPerSecToRpm;
    if (input != nullptr) {
        RatioConversion::PassLoad(*output, *input);
    }
}

void RetarderNode::PropagateTorque() {
    output->driveTorque = input != nullptr ? input->driveTorque : 0.0f;
    if (level >= 1) {
        // Level 2 of 5 on a curve value of 3500 N m gives 1400 N m. The stored figure carries no
        // direction; at a positive rpm the sign below subtracts it from the drive torque.
        const float t = static_cast<float>(level) / static_cast<float>(settings->levels) * Curve(loadRpm);
        retarderTorque = t;
        output->driveTorque += t * Mathf::Sign(-loadRpm);
    } else {
        retarderTorque = 0.0f;
    }
}

bool RetarderNode::TakeStill(StillPicture& picture, float /*time*/) const {
    picture.AddObject(*this);
    picture.Add(*settings);
    return true;
}

} // namespace sitework
