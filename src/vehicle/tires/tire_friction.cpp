// A tyre's slip-to-force curve, usually shared by all wheels of a vehicle: forces for a slip, the slips that bound the
// adhesion region, the peak and the tail, and the room left inside the adhesion circle.
#include "vehicle/tires/tire_friction.h"

namespace sitework {

TireFriction::TireFriction() {
    CreateModel();
}

void TireFriction::CreateModel() {
    const int type = static_cast<int>(modelType);
    if (type >= static_cast<int>(FrictionModelType::Constant) && type <= static_cast<int>(FrictionModelType::Pacejka)) {
        model = FrictionModel(modelType, settings);
    }
}

Vector2 TireFriction::GetAdhesionSlip(const TireContact&) const {
    const float s = AdhesionSlip();
    return {s, s};
}

Vector2 TireFriction::GetPeakSlip(const TireContact&) const {
    const float s = model.PeakSlip(settings);
    return {s, s};
}

Vector2 TireFriction::GetLimitSlip(const TireContact&) const {
    const float s = model.LimitSlip(settings);
    return {s, s};
}

} // namespace sitework
