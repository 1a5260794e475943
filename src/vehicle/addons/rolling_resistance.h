/// Holds back every wheel on the ground a little, as a tyre's rolling does: a force against the wheel's motion over
/// the ground at its contact, growing with its load, by one of three laws and a factor for each axle.
#pragma once

#include "engine_api/objects/behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class VehicleController;

class RollingResistance final : public Behaviour {
public:
    enum Mode : std::int32_t {
        /// Full from 1 m/s of the wheel's rim, fading to nothing at a standstill.
        kRampUp = 0,
        /// Growing with the rim's speed.
        kLinear = 1,
        /// The tyre makers' law over the road speed.
        kRoad = 2,
    };

    static void DescribeFields(FieldTable<RollingResistance>& fields);

    /// Unset, the vehicle on the same object.
    Ref<VehicleController> vehicle;
    std::int32_t mode = kRampUp;
    float coefficient = 0.05f;
    /// One for each axle.
    std::vector<float> axleFactors;

    /// The force's share of the load at a rim speed (m/s, signed as the wheel turns).
    float Coefficient(float rimSpeed) const;
    /// One physics step.
    void Apply();

protected:
    void Start() override;
    void FixedUpdate() override { Apply(); }
};

} // namespace sitework
