/// One of the five slip curves of a tyre, created from (and validating) its settings: constant, linear, smooth,
/// parametric (Hermite) or Pacejka. A value; the curve points of the Pacejka model are found once at creation.
#pragma once

#include "engine_api/math/vector2.h"
#include "vehicle/tires/tire_contact.h"
#include "vehicle/tires/tire_friction_settings.h"

namespace sitework {

enum class FrictionModelType { Constant = 0, Linear = 1, Smooth = 2, Parametric = 3, Pacejka = 4 };

class FrictionModel {
public:
    FrictionModel() = default;
    /// Validates `settings` in place as the type needs and, for Pacejka, searches the three curve points.
    FrictionModel(FrictionModelType type, TireFrictionSettings& settings);

    FrictionModelType Type() const { return type; }

    // A wheel's drivetrain node asks these several times in each evaluation of its step: they are inline.

    /// The force coefficient at slip magnitude `slip`, times the contact's load and grip factors.
    float Evaluate(const TireFrictionSettings& settings, const TireContact& contact, float slip) const {
        return Coefficient(settings, slip) * contact.loadFactor * contact.gripFactor;
    }
    float AdhesionSlip(const TireFrictionSettings& settings) const {
        return type == FrictionModelType::Pacejka ? adhesion.x : settings.adhesion.x;
    }
    float PeakSlip(const TireFrictionSettings& settings) const;
    float LimitSlip(const TireFrictionSettings& settings) const;

    /// D sin(C atan(B x - E (B x - atan(B x)))).
    static float Pacejka(const TireFrictionSettings& settings, float x);

private:
    /// Flat before the adhesion point and along the tail, where a rolling tyre's slip almost always lies; the curve
    /// between them.
    float Coefficient(const TireFrictionSettings& settings, float slip) const {
        if (type == FrictionModelType::Constant) {
            return settings.adhesion.y;
        }
        const bool pacejka = type == FrictionModelType::Pacejka;
        const Vector2 p0 = pacejka ? adhesion : settings.adhesion;
        const Vector2 p2 = pacejka ? limit : settings.limit;
        if (slip <= p0.x) {
            return p0.y;
        }
        if (slip >= p2.x) {
            return p2.y;
        }
        return CurveCoefficient(settings, slip);
    }
    /// The coefficient of a slip past the adhesion point and short of the tail.
    float CurveCoefficient(const TireFrictionSettings& settings, float slip) const;
    void FindPacejkaPoints(const TireFrictionSettings& settings);

    FrictionModelType type = FrictionModelType::Smooth;
    /// Found by the Pacejka search; the other types read their points from the settings.
    Vector2 adhesion;
    Vector2 peak;
    Vector2 limit;
};

} // namespace sitework
