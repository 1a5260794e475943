/// A tyre's slip-to-force curve, usually shared by all wheels of a vehicle: forces for a slip, the slips that bound
/// the adhesion region, the peak and the tail, and the room left inside the adhesion circle.
#pragma once

#include "engine_api/math/vector2.h"
#include "vehicle/tires/friction_model.h"
#include "vehicle/tires/tire_contact.h"
#include "vehicle/tires/tire_friction_settings.h"

#include <cmath>

namespace sitework {

class TireFriction {
public:
    FrictionModelType modelType = FrictionModelType::Smooth;
    TireFrictionSettings settings;

    TireFriction();

    /// Makes the model of `modelType` on the current settings; a type outside the five keeps the model in place.
    void CreateModel();
    /// The same, after the settings were edited.
    void RefreshModel() { CreateModel(); }
    const FrictionModel& Model() const { return model; }

    // A wheel's drivetrain node asks these several times in each evaluation of its step: they are inline.

    /// Opposes the slip: the curve's coefficient at |slip| along -slip; zero for a zero slip.
    Vector2 ComputeForce(const TireContact& contact) const {
        return contact.slip.Normalized() * -Evaluate(contact, contact.slip.Magnitude());
    }
    /// The adhesion region's straight line (the curve's secant to the adhesion point), used while the tyre grips.
    Vector2 ComputeForceForSlip(const TireContact& contact) const {
        const float a = AdhesionSlip();
        return contact.slip * -(Evaluate(contact, a) / a);
    }
    bool IsGripping(const TireContact& contact) const { return contact.slip.Magnitude() < AdhesionSlip(); }
    /// The longitudinal slip still inside the adhesion circle for the current lateral slip; 0 outside it.
    float GetRemainingLateral(const TireContact& contact) const { return RemainingInCircle(contact.slip.x); }
    /// The lateral slip still inside the adhesion circle for the current longitudinal slip; 0 outside it.
    float GetRemainingLongitudinal(const TireContact& contact) const { return RemainingInCircle(contact.slip.y); }
    /// Both components are the slip of the point.
    Vector2 GetAdhesionSlip(const TireContact& contact) const;
    Vector2 GetPeakSlip(const TireContact& contact) const;
    Vector2 GetLimitSlip(const TireContact& contact) const;

private:
    float Evaluate(const TireContact& contact, float slip) const { return model.Evaluate(settings, contact, slip); }
    float AdhesionSlip() const { return model.AdhesionSlip(settings); }
    float RemainingInCircle(float across) const {
        const float a = AdhesionSlip();
        return a > std::fabs(across) ? std::sqrt(a * a - across * across) : 0.0f;
    }

    FrictionModel model;
};

} // namespace sitework
