// One of the five slip curves of a tyre, created from (and validating) its settings: constant, linear, smooth,
// parametric (Hermite) or Pacejka.
#include "vehicle/tires/friction_model.h"

#include "engine_api/math/mathf.h"
#include "foundation/math/math_ex.h"

#include <cmath>

namespace sitework {
namespace {

// For the types that read their points from the settings, this floor keeps the adhesion slip above
// zero, and `TireFriction::ComputeForceForSlip` divides by that slip. The Pacejka case uses the
// same number as the floor of its adhesion level, which is a coefficient.
constexpr float kMinAdhesionSlip = 0.01f;
constexpr float kPacejkaSearchStep = 0.01f;
constexpr float kPacejkaSearchEnd = 15.0f;
/// The slope (coefficient per unit of slip) below which the Pacejka tail counts as flat.
constexpr float kPacejkaFlatSlope = 0.01f;

// Each slip is raised to at least the one before it, so the order adhesion, peak, limit matters.
// Adhesion (3, 1.2) with peak (2, 1.0) becomes (3, 1.0) and (3, 1.0). Heights are made
// non-negative before being capped at the peak, so the cap can't push one below zero.
void ValidatePoints(TireFrictionSettings& s) {
    s.adhesion.x = std::fmax(kMinAdhesionSlip, s.adhesion.x);
    s.peak.x = std::fmax(s.adhesion.x, s.peak.x);
    s.limit.x = std::fmax(s.peak.x, s.limit.x);
    s.adhesion.y = std::fmax(0.0f, s.adhesion.y);
    s.peak.y = std::fmax(0.0f, s.peak.y);
    s.limit.y = std::fmax(0.0f, s.limit.y);
    s.adhesion.y = std::fmin(s.peak.y, s.adhesion.y);
    s.limit.y = std::fmin(s.peak.y, s.limit.y);
}

float SegmentPosition(float start, float end, float x) {
    return (x - start) / (end - start);
}

// The slope is zero at both ends, so the curve has no kink where segments meet. t = 0.25 gives
// 0.15625.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

FrictionModel::FrictionModel(FrictionModelType type, TireFrictionSettings& settings) : type(type) {
    switch (type) {
    case FrictionModelType::Constant:
        settings.adhesion.x = std::fmax(kMinAdhesionSlip, settings.adhesion.x);
        settings.adhesion.y = std::fmax(0.0f, settings.adhesion.y);
        break;
    case FrictionModelType::Linear:
    case FrictionModelType::Smooth:
    case FrictionModelType::Parametric: ValidatePoints(settings); break;
    case FrictionModelType::Pacejka:
        settings.pacejkaAdhesionLevel = std::fmax(kMinAdhesionSlip, settings.pacejkaAdhesionLevel);
        settings.pacejkaB = std::fmax(0.1f, settings.pacejkaB);
        // With C at most 2, the angle inside the sine stays below half a turn, so the coefficient
        // doesn't turn negative for a positive slip.
        settings.pacejkaC = Mathf::Clamp(settings.pacejkaC, 1.0f, 2.0f);
        settings.pacejkaD = std::fmax(0.0f, settings.pacejkaD);
        settings.pacejkaE = std::fmin(1.0f, settings.pacejkaE);
        // The search runs after the clamps because it samples the curve with the final values.
        FindPacejkaPoints(settings);
        break;
    }
}

float FrictionModel::Pacejka(const TireFrictionSettings& s, float x) {
    const float bx = s.pacejkaB * x;
    return s.pacejkaD * std::sin(s.pacejkaC * std::atan(bx - s.pacejkaE * (bx - std::atan(bx))));
}

void FrictionModel::FindPacejkaPoints(const TireFrictionSettings& s) {
    const float level = s.pacejkaAdhesionLevel;
    bool adhesionFound = false;
    bool peakFound = false;
    bool limitFound = false;
    for (float x = 0.0f; x + kPacejkaSearchStep < kPacejkaSearchEnd; x += kPacejkaSearchStep) {
        const float f = Pacejka(s, x);
        const float h = Pacejka(s, x + kPacejkaSearchStep);
        // The crossing is interpolated between two samples: a level of 0.5 between 0.48 at slip
        // 0.10 and 0.52 at 0.11 gives slip 0.105.
        if (!adhesionFound && level >= f && level < h) {
            const float slip = x + kPacejkaSearchStep * Mathf::InverseLerp(f, h, level);
            adhesion = {slip, Pacejka(s, slip)};
            adhesionFound = true;
        }
        // The first sample that the next one doesn't exceed is taken as the peak.
        if (!peakFound && f >= h) {
            peak = {x, f};
            // The curve is also flat around its peak, so the tail test waits until 1/B past it:
            // 0.1 of slip for B = 10.
            peakFound = true;
        } else if (peakFound && x > peak.x + 1.0f / s.pacejkaB &&
                   std::fabs(h - f) / kPacejkaSearchStep < kPacejkaFlatSlope) {
            limit = {x + kPacejkaSearchStep, h};
            limitFound = true;
            break;
        }
    }
    // A curve still too steep at the end of the search gets its limit there, and one that never
    // stopped rising gets its peak there too.
    if (!limitFound) {
        limit = {kPacejkaSearchEnd, Pacejka(s, kPacejkaSearchEnd)};
        if (!peakFound) {
            peak = limit;
        }
    }
    // A level the curve doesn't reach makes the peak the end of the adhesion region.
    if (!adhesionFound) {
        adhesion = peak;
    }
}

float FrictionModel::CurveCoefficient(const TireFrictionSettings& s, float slip) const {
    if (type == FrictionModelType::Pacejka) {
        return Pacejka(s, slip);
    }
    // `Coefficient` calls this only for slips strictly between adhesion and limit. When two points
    // share a slip, this choice therefore falls on the other segment, and `SegmentPosition`
    // doesn't divide by a zero width.
    const bool rising = slip < s.peak.x;
    const Vector2 a = rising ? s.adhesion : s.peak;
    const Vector2 b = rising ? s.peak : s.limit;
    const float t = SegmentPosition(a.x, b.x, slip);
    switch (type) {
    case FrictionModelType::Linear: return a.y + (b.y - a.y) * t;
    case FrictionModelType::Smooth: return a.y + (b.y - a.y) * Smooth(t);
    // Only the parametric type arrives here, as `Coefficient` has already answered for the
    // constant one.
    default:
        return rising
                   ? MathEx::HermiteWithHandles(a.x, a.y, b.x, b.y, s.adhesionTangentStart, s.adhesionTangentEnd, slip)
                   : MathEx::HermiteWithHandles(a.x, a.y, b.x, b.y, s.limitTangentStart, s.limitTangentEnd, slip);
    }
}

float FrictionModel::PeakSlip(const TireFrictionSettings& settings) const {
    switch (type) {
    // A constant curve has a single point, so its peak and limit slips are both the adhesion slip.
    case FrictionModelType::Constant: return settings.adhesion.x;
    case FrictionModelType::Pacejka: return peak.x;
    default: return settings.peak.x;
    }
}

float FrictionModel::LimitSlip(const TireFrictionSettings& settings) const {
    switch (type) {
    case FrictionModelType::Constant: return settings.adhesion.x;
    case FrictionModelType::Pacejka: return limit.x;
    default: return settings.limit.x;
    }
}

} // namespace sitework
