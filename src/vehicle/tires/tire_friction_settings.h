/// The three points and shape factors of a tyre's slip curve: slip in metres per second of sliding, force as a
/// coefficient of the load.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

struct TireFrictionSettings {
    /// End of the adhesion region: (slip, coefficient).
    Vector2 adhesion{0.5f, 0.95f};
    /// Top of the curve.
    Vector2 peak{1.5f, 1.1f};
    /// Start of the constant tail.
    Vector2 limit{4.0f, 0.8f};
    /// Tangent factors of the parametric segments, as fractions of the value step.
    float adhesionTangentStart = 0.0f;
    float adhesionTangentEnd = 0.0f;
    float limitTangentStart = 0.5f;
    float limitTangentEnd = 0.0f;
    /// Coefficient that marks the adhesion point of the Pacejka curve (at least 0.01).
    float pacejkaAdhesionLevel = 0.95f;
    /// Stiffness B (at least 0.1), shape C (1..2), peak D (at least 0), curvature E (at most 1).
    float pacejkaB = 0.8f;
    float pacejkaC = 1.5f;
    float pacejkaD = 1.1f;
    float pacejkaE = -2.0f;
};

} // namespace sitework
