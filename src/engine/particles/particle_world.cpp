// Steps every enabled particle system, after the physics.
#include "engine/particles/particle_world.h"

#include "engine/core/state_hasher.h"
#include "engine_api/particles/particle_system.h"

#include <algorithm>

namespace sitework::engine {

void ParticleWorld::Add(ParticleSystem& system) {
    // Nothing looks for duplicates here; `OnEnable` and `OnDisable` keep the calls paired.
    systems.emplace_back(system);
}

void ParticleWorld::Remove(ParticleSystem& system) {
    // Emptied rather than erased, so the indices of a running `FixedStep` stay valid.
    std::ranges::replace(systems, Ref<ParticleSystem>(system), Ref<ParticleSystem>());
}

void ParticleWorld::FixedStep() {
    // Gaps go here, before any index is in use.
    std::erase_if(systems, [](const Ref<ParticleSystem>& system) { return !system; });
    // The count is taken once: a system that a handler switches on during the loop waits for the
    // next step.
    for (std::size_t index = 0, count = systems.size(); index < count; ++index) {
        if (ParticleSystem* system = systems[index].Get(); system && !system->paused) {
            system->Step();
        }
    }
}

void ParticleWorld::HashState(StateHasher& hasher) const {
    for (const Ref<ParticleSystem>& system : systems) {
        // Only particles that can collide count towards the state.
        if (system && system->collision.enabled) {
            for (const Particle& particle : system->Particles()) {
                hasher.Add(particle.position);
            }
        }
    }
}

} // namespace sitework::engine
