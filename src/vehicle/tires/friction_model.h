/// One of the five slip curves of a tyre, created from (and validating) its settings: constant, linear, smooth,
/// parametric (Hermite) or Pacejka. A value; the curve points of the Pacejka model are found once at creation.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

struct TireContact;
struct TireFrictionSettings;

enum class FrictionModelType { Constant = 0, Linear = 1, Smooth = 2, Parametric = 3, Pacejka = 4 };

class FrictionModel {
public:
    FrictionModel() = default;
    /// Validates `settings` in place as the type needs and, for Pacejka, searches the three curve points.
    FrictionModel(FrictionModelType type, TireFrictionSettings& settings);

    FrictionModelType Type() const { return type; }

    /// The force coefficient at slip magnitude `slip`, times the contact's load and grip factors.
    float Evaluate(const TireFrictionSettings& settings, const TireContact& contact, float slip) const;
    float AdhesionSlip(const TireFrictionSettings& settings) const;
    float PeakSlip(const TireFrictionSettings& settings) const;
    float LimitSlip(const TireFrictionSettings& settings) const;

    /// D sin(C atan(B x - E (B x - atan(B x)))).
    static float Pacejka(const TireFrictionSettings& settings, float x);

private:
    float Coefficient(const TireFrictionSettings& settings, float slip) const;
    void FindPacejkaPoints(const TireFrictionSettings& settings);

    FrictionModelType type = FrictionModelType::Smooth;
    /// Found by the Pacejka search; the other types read their points from the settings.
    Vector2 adhesion;
    Vector2 peak;
    Vector2 limit;
};

} // namespace sitework
