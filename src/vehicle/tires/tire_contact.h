/// What a wheel hands its tyre curve: the slip at the contact patch and the factors that scale the force.
#pragma once

#include "engine_api/math/vector2.h"

namespace sitework {

struct TireContact {
    /// x lateral, y longitudinal, metres per second of sliding.
    Vector2 slip;
    /// The normal load (newtons) by which the coefficient is multiplied.
    float loadFactor = 1.0f;
    /// The ground's grip.
    float gripFactor = 1.0f;
};

} // namespace sitework
