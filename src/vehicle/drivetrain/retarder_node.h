/// A retarder on the driveline: passes loads and torque through and, at selector level 1 or more, brakes against
/// the direction of rotation with its share of the curve.
#pragma once

#include "foundation/math/bias_gain_cache.h"
#include "vehicle/drivetrain/sim_node_shapes.h"

#include <memory>

namespace sitework {

struct RetarderSettings;

class RetarderNode : public InlineSimNode {
public:
    /// 0 off .. settings' levels.
    int level = 0;
    std::shared_ptr<RetarderSettings> settings;

    RetarderNode();
    ~RetarderNode() override;

    /// N m of the last evaluation.
    float GetTorque() const { return retarderTorque; }
    float GetRatedRpm() const;
    float GetEndRpm() const;
    /// The full curve at this rpm, N m.
    float Curve(float rpm);

    std::string_view Name() const override { return "retarder"; }
    /// The input is optional.
    bool Bind() override;
    void BeginStep() override;
    void PropagateLoad() override;
    void PropagateTorque() override;
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    float loadRpm = 0.0f;
    float retarderTorque = 0.0f;
    BiasGainCache curveCache;
};

} // namespace sitework
