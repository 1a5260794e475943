/// How a gear set of reduction ratio r passes values: output speed = input speed / r and output torque = input
/// torque x r, so loads go upstream as momentum / r, inertia / r², torque / r and drive torque downstream x r.
#pragma once

#include "vehicle/drivetrain/sim_connection.h"

namespace sitework::RatioConversion {

inline void Load(const SimConnection& output, SimConnection& input, float ratio) {
    const float inverse = 1.0f / ratio;
    input.loadMomentum = output.loadMomentum * inverse;
    input.loadInertia = output.loadInertia * inverse * inverse;
    input.loadTorque = output.loadTorque * inverse;
}

inline void Torque(const SimConnection& input, SimConnection& output, float ratio) {
    output.driveTorque = input.driveTorque * ratio;
}

/// Copies the three load values unchanged.
inline void PassLoad(const SimConnection& output, SimConnection& input) {
    input.loadMomentum = output.loadMomentum;
    input.loadInertia = output.loadInertia;
    input.loadTorque = output.loadTorque;
}

} // namespace sitework::RatioConversion
