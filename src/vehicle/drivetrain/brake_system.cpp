// Turns the driver's brake and handbrake into a brake torque on every wheel: the service brake split front to rear by
// its balance, the handbrake by its own, the stronger of the two per wheel, and an optional anti-lock rule that cuts
// the service brake on a wheel sliding beyond its tyre's limit slip.
#include "vehicle/drivetrain/brake_system.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/brake_settings.h"
#include "vehicle/drivetrain/wheel_sim_node.h"
#include "vehicle/tires/tire_friction.h"

#include <cmath>

namespace sitework {
namespace {

/// The anti-lock acts only above this pedal.
constexpr float kAbsMinBrake = 0.1f;
/// It counts as active for this long after it last acted, seconds.
constexpr float kAbsRecentTime = 0.25f;

} // namespace

BrakeSystem::BrakeSystem() : settings(std::make_shared<BrakeSettings>()) {}

BrakeSystem::~BrakeSystem() = default;

void BrakeSystem::AddWheel(WheelSimNode& wheel, int axleKind) {
    switch (static_cast<BrakeAxleKind>(axleKind)) {
    case BrakeAxleKind::Front: AddEntry(wheel, 1); break;
    case BrakeAxleKind::Rear: AddEntry(wheel, -1); break;
    case BrakeAxleKind::Unbraked: break;
    default: AddEntry(wheel, 0); break;
    }
}

void BrakeSystem::AddEntry(WheelSimNode& wheel, int side) {
    wheels.push_back({Mathf::Clamp01((static_cast<float>(side) + 1.0f) * 0.5f), &wheel});
}

void BrakeSystem::Evaluate(float time) {
    const BrakeSettings& s = *settings;
    const float balance = Mathf::Clamp01(s.brakeBalance);
    const float handFront = Mathf::Clamp01(2.0f * s.handbrakeBalance);
    const float handRear = Mathf::Clamp01(2.0f * (1.0f - s.handbrakeBalance));
    const bool antiLock = s.absEnabled && brakeInput > kAbsMinBrake;
    for (const BrakeWheelEntry& entry : wheels) {
        const float u = entry.weight;
        WheelSimNode& wheel = *entry.wheel;
        float brakeShare = balance * u + (1.0f - balance) * (1.0f - u);
        if (antiLock) {
            const float limit = wheel.friction->GetLimitSlip(wheel.GetContact()).y;
            if (wheel.GetLongitudinalSlip() > limit + s.absSlipMargin) {
                brakeShare *= s.absTorqueFactor * wheel.grip;
                lastAbsTime = time;
            }
        }
        const float handbrakeShare = handFront * u + handRear * (1.0f - u);
        wheel.brakeTorque = std::fmax(s.maxBrakeTorque * brakeInput * brakeShare,
                                      s.maxHandbrakeTorque * handbrakeInput * handbrakeShare);
    }
}

bool BrakeSystem::IsRecent(float time) const {
    return time - lastAbsTime < kAbsRecentTime;
}

} // namespace sitework
