/// The integrated quantities of one drivetrain node, and the shape of their time derivative.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

struct SimState {
    /// Angular momentum (kg m²/s) of an inertial node; its derivative is the net torque.
    float momentum = 0.0f;
    /// A wheel's tyre force (x lateral, y longitudinal) integrated over the step; only wheels use it.
    Vector2 forceImpulse;
    /// The node's load or resistance torque integrated over the step.
    float loadImpulse = 0.0f;
};

} // namespace sitework
