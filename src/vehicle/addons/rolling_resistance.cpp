// Holds back every wheel on the ground a little, as a tyre's rolling does.
#include "vehicle/addons/rolling_resistance.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"

#include <cmath>

namespace sitework {

namespace {
/// m/s to km/h, and a hundredth of it.
constexpr float kHundredsOfKmh = 0.036f;
} // namespace

void RollingResistance::DescribeFields(FieldTable<RollingResistance>& fields) {
    fields.Add("vehicle", &RollingResistance::vehicle);
    fields.Add("mode", &RollingResistance::mode);
    fields.Add("coefficient", &RollingResistance::coefficient);
    fields.Add("axleFactors", &RollingResistance::axleFactors);
}
SITEWORK_COMPONENT(RollingResistance);

void RollingResistance::Start() {
    if (!vehicle) {
        vehicle = GetComponent<VehicleController>();
    }
}

// With the default coefficient of 0.05, kRampUp gives 0 up to 0.01 m/s, about 0.025 at half a
// metre a second and 0.05 from 1 m/s; kLinear gives 0.5 at 10 m/s. A mode outside the enum behaves
// as kRampUp.
float RollingResistance::Coefficient(float rimSpeed) const {
    const float v = std::abs(rimSpeed);
    switch (mode) {
    case kLinear: return v * coefficient;
    case kRoad: {
        // 100 km/h is 27.78 m/s, so s is 1 and the result is 0.05 x 0.0195 + 0.005, about 0.006.
        // Squaring drops the sign, so reverse costs the same.
        const float s = rimSpeed * kHundredsOfKmh;
        return coefficient * (0.01f + 0.0095f * s * s) + 0.005f;
    }
    default: return coefficient * Mathf::InverseLerp(0.01f, 1, v);
    }
}

void RollingResistance::Apply() {
    if (!vehicle || !vehicle->GetBody()) {
        return;
    }
    std::span<WheelState> states = vehicle->GetWheelStates();
    // Wheels are stored in pairs by axle, so four wheels need two factors. A list of another
    // length, an empty one included, turns the component off before the loop indexes it.
    if (axleFactors.size() != states.size() / 2) {
        Log::Warning(*this, "{}: the rolling resistance has {} axle factors for {} axles", GetGameObject().Name(),
                     axleFactors.size(), states.size() / 2);
        SetEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const WheelState& state = states[i];
        if (!state.grounded || !state.wheelCollider) {
            continue;
        }
        const float c = Coefficient(state.angularVelocity * state.wheelCollider->radius);
        // The rim speed sets only the size and the contact velocity only the direction: a
        // coefficient of 0.05, a load of 4000 and a factor of 1 give 200 against the motion.
        // Wheels 2 and 3 use factor 1 of the list.
        const Vector3 force = -(c * state.load * axleFactors[i / 2]) * state.contactVelocity.Normalized();
        vehicle->GetBody()->AddForceAtPosition(force, state.groundHit.point, ForceMode::Force);
    }
}

} // namespace sitework
