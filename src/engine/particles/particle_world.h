/// Steps every enabled particle system, after the physics.
#pragma once

#include "engine/core/engine_system.h"
#include "engine_api/objects/ref.h"

#include <vector>

namespace sitework {
class ParticleSystem;
}

namespace sitework::engine {

class ParticleObstacles;

class ParticleWorld final : public SingleSystem<ParticleWorld> {
public:
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    /// With none, particles hit nothing.
    const ParticleObstacles* Obstacles() const { return obstacles; }
    void SetObstacles(const ParticleObstacles* value) { obstacles = value; }

    void FixedStep() override;
    void HashState(StateHasher& hasher) const override;

private:
    const ParticleObstacles* obstacles = nullptr;
    /// In the order in which they were enabled. A removed one leaves a gap until the next step, because a collision
    /// handler may switch systems on and off.
    std::vector<Ref<ParticleSystem>> systems;
};

} // namespace sitework::engine
