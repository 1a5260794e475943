/// The spring of a `WheelCollider`: a ray down from the top of its travel, and the force that the ground gives back.
#pragma once

#include "engine/physics/physics_fwd.h"
#include "engine_api/physics/wheel_collider.h"

namespace sitework::engine {

class Suspension {
public:
    /// Casts the wheel's ray, pushes its body off the ground and keeps the hit for `GetGroundHit`.
    /// `body` is the wheel's attached body, or null.
    static void Step(WheelCollider& wheel, const Rigidbody* body, float seconds);
    /// Whether `body`, which is there, sleeps in the world: the wheels that sleep with it then keep their hits.
    static bool Rests(const Rigidbody& body);
    /// Whether the wheel's step under a resting body would leave everything as it is: it has found the ground, and
    /// nothing keeps the body awake.
    static bool SleepsWithBody(const WheelCollider& wheel) { return wheel.motorTorque == 0 && wheel.groundHit; }
    static float SprungMass(const WheelCollider& wheel);
    static void Clear(WheelCollider& wheel);
};

} // namespace sitework::engine
