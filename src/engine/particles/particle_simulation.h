/// The particles of one system, and how they are born, move and die.
#pragma once

#include "engine_api/math/random.h"
#include "engine_api/particles/particle.h"
#include "engine_api/particles/particle_modules.h"

#include <span>
#include <vector>

namespace sitework::engine {

/// A position and a turn, without scale.
struct EmitterPose {
    Vector3 position;
    Quaternion rotation;

    static EmitterPose Of(const Transform& transform) { return {transform.Position(), transform.Rotation()}; }
    Vector3 ToWorld(const Vector3& point) const { return position + rotation * point; }
    Vector3 ToLocal(const Vector3& point) const { return Quaternion::Inverse(rotation) * (point - position); }
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(const ParticleModules& modules) : modules(modules) {}

    /// Starts the draws of births over, from `seed`.
    void Reseed(std::uint64_t seed) { random = RandomGenerator(seed); }

    /// Where the space that a system's particles are in lies in the world.
    static EmitterPose SpaceOf(const ParticleModules& modules, const EmitterPose& emitter);

    void StartEmitting();
    void StopEmitting() { state = State::Stopped; }
    bool IsEmitting() const { return state == State::Emitting; }
    bool IsPlaying() const { return IsEmitting() || (state == State::RunningOut && !particles.empty()); }
    bool IsIdle() const { return !IsEmitting() && particles.empty(); }

    /// Moves everything on by one physics step.
    void Step(const EmitterPose& emitter);
    void Emit(int count, const EmitterPose& emitter, const EmitParams& params);
    void Clear() { particles.clear(); }

    std::span<const Particle> Particles() const { return particles; }
    // What happened in the last step, in world space.
    std::span<const ParticleCollisionEvent> Collisions() const { return collisions; }
    std::span<const Vector3> Deaths() const { return deaths; }

private:
    enum class State { Stopped, Emitting, RunningOut };

    /// What acts on every particle in one step, in simulation space.
    struct Surroundings {
        EmitterPose space;
        Vector3 acceleration;
        Vector3 drift;
    };

    Surroundings SurroundingsAt(const EmitterPose& emitter) const;
    void EmitOverStep(const EmitterPose& emitter, const Surroundings& surroundings);
    int TakeDueParticles(float distance);
    int TakeDueBursts();
    bool HasRoom() const { return std::ssize(particles) < modules.main.maxParticles; }
    Particle& Spawn(const EmitterPose& emitter, const EmitParams& params);
    void Move(Particle& particle, float seconds, const Surroundings& surroundings);
    void Collide(Particle& particle, const Vector3& from, const EmitterPose& space);
    void RemoveDead(const EmitterPose& space);

    template <class T>
    T Draw(const MinMax<T>& range) {
        return range.At(random.Value());
    }

    const ParticleModules& modules;
    RandomGenerator random;
    State state = State::Stopped;
    /// Seconds into the round of emission.
    double roundTime = 0;
    /// The part of a particle that is owed from earlier steps.
    double owed = 0;
    std::optional<Vector3> lastEmitterPosition;
    std::vector<Particle> particles;
    std::vector<ParticleCollisionEvent> collisions;
    std::vector<Vector3> deaths;
};

} // namespace sitework::engine
