/// One particle, what may be chosen for a new one, and what is told of its hits.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <optional>

namespace sitework {

class GameObject;

/// Position and velocity are in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    /// How fast it moved in the last step, the system's added velocity included.
    Vector3 totalVelocity;
    float age = 0;
    float lifetime = 0;
    float startSize = 0;
    /// Degrees, and degrees a second.
    float startRotation = 0;
    float angularVelocity = 0;
    Color startColor;
};

/// What is left unset is drawn from the system's modules.
struct EmitParams {
    std::optional<Vector3> position;
    std::optional<Vector3> velocity;
    std::optional<float> startLifetime;
    std::optional<float> startSize;
    std::optional<float> rotation;
    std::optional<float> angularVelocity;
    std::optional<Color> startColor;
};

/// In world space.
struct ParticleCollisionEvent {
    /// The object that holds the collider.
    Ref<GameObject> other;
    Vector3 intersection;
    Vector3 normal;
    Vector3 velocity;
};

/// For a component on the same object as a particle system that collides.
class IParticleCollisionHandler {
public:
    /// Comes once for each object hit in a step. `ParticleSystem::GetCollisionEvents` gives the hits.
    virtual void OnParticleCollision(GameObject& other) = 0;

protected:
    ~IParticleCollisionHandler() = default;
};

} // namespace sitework
