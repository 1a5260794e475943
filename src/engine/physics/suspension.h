/// The spring of a `WheelCollider`: a ray down from the top of its travel, and the force that the ground gives back.
#pragma once

#include "engine/physics/physics_fwd.h"

namespace sitework::engine {

class Suspension {
public:
    /// Casts the wheel's ray, pushes its body off the ground and keeps the hit for `GetGroundHit`.
    /// `body` is the wheel's attached body, or null.
    static void Step(WheelCollider& wheel, const Rigidbody* body, float seconds);
    static float SprungMass(const WheelCollider& wheel);
    static void Clear(WheelCollider& wheel);
};

} // namespace sitework::engine
