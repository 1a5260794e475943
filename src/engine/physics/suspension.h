/// The spring of a `WheelCollider`: a ray down from the top of its travel, and the force that the ground gives back.
#pragma once

#include "engine/physics/physics_fwd.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/physics/wheel_collider.h"

#include <optional>

namespace sitework::engine {

/// The first solid hit of `layers` along the ray, passing over `passedOver`, as `Physics::RaycastAll` gives it first,
/// with no room asked for the others.
std::optional<RaycastHit> FirstSolidHit(const Ray& ray, float maxDistance, LayerMask layers,
                                        const Rigidbody& passedOver);

struct SharedRayHits {
    std::optional<RaycastHit> nearest;
    std::optional<RaycastHit> first;
};
/// One ray that answers two solid queries passing over `passedOver`: `nearest`, what `Physics::Raycast` finds of
/// `nearestLayers`, and `first`, what `FirstSolidHit` finds of `firstLayers`.
SharedRayHits CastSharedRay(const Ray& ray, float maxDistance, LayerMask nearestLayers, LayerMask firstLayers,
                            const Rigidbody& passedOver);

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
