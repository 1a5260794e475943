/// Emits and moves particles, seen or not. Their hits carry material and money, so it steps with the physics: the
/// same time of emission gives the same hits at any frame rate.
#pragma once

#include "engine_api/objects/component.h"
#include "engine_api/particles/particle.h"
#include "engine_api/particles/particle_modules.h"

#include <memory>
#include <span>
#include <vector>

namespace sitework {

namespace engine {
class ParticleSimulation;
class ParticleWorld;
} // namespace engine

/// `withChildren` also reaches the systems on the active objects below this one.
class ParticleSystem final : public Component, public ParticleModules {
public:
    /// A system in world space that emits `deathCount` particles wherever one of this system dies.
    Ref<ParticleSystem> deathEmitter;
    int deathCount = 1;

    ParticleSystem();
    ~ParticleSystem() override;

    /// Starts a round of emission unless one is running, and ends a pause.
    void Play(bool withChildren = true);
    /// Ends the emission; the particles live on.
    void Stop(bool withChildren = true);
    /// Removes the particles. Switching the system off stops and clears it.
    void Clear(bool withChildren = true);
    /// Holds the system where it stands, its emission and its particles, until `Resume` or `Play`.
    void Pause(bool withChildren = true);
    /// Ends a pause and nothing else: a system that was stopped stays stopped while its particles live out.
    void Resume(bool withChildren = true);
    /// Pauses the system and advances it by hand, in whole steps; the remainder is kept for the next call.
    void Simulate(float seconds, bool withChildren = true);

    /// From `Play` until `Stop` or a pause; without a loop, until the round is over and its particles have died.
    bool IsPlaying() const;

    /// Adds particles at once, also to a stopped system.
    void Emit(int count, const EmitParams& params = {});

    int ParticleCount() const { return static_cast<int>(Particles().size()); }
    /// The oldest first. Valid until the system next changes.
    std::span<const Particle> Particles() const;
    /// Seconds by which the particles are ahead of the moment that this frame shows.
    float Lead() const;

    /// Inside `OnParticleCollision`: replaces `events` by the hits on `other`, and gives their number.
    int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& events) const;

    static void DescribeFields(FieldTable<ParticleSystem>& fields);

private:
    friend class engine::ParticleWorld;

    void OnEnable() override;
    void OnDisable() override;
    void Step();
    void PassOnDeaths();
    void ReportCollisions();

    std::unique_ptr<engine::ParticleSimulation> simulation;
    bool paused = false;
    /// Seconds handed to `Simulate` that did not fill a step.
    float unspentTime = 0;
};

} // namespace sitework
