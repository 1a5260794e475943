/// All that particles ask of the solid world.
#pragma once

#include "engine_api/math/ray.h"
#include "engine_api/particles/particle.h"

namespace sitework::engine {

class ParticleObstacles {
public:
    /// The first collider on one of the layers, triggers left out. The event's velocity is the caller's to fill in.
    virtual std::optional<ParticleCollisionEvent> Cast(const Ray& ray, float length, int layerMask) const = 0;

protected:
    ~ParticleObstacles() = default;
};

} // namespace sitework::engine
