// Emits and moves particles, seen or not.
#include "engine_api/particles/particle_system.h"

#include "engine/core/state_hasher.h"
#include "engine/particles/particle_simulation.h"
#include "engine/particles/particle_world.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

using engine::EmitterPose;

// The one step length, in seconds, by which `Simulate` spends time and against which `Lead`
// measures.
constexpr float kStep = Time::FixedDeltaTime();

/// By index, because a collision handler may change the hierarchy during `Simulate`.
template <class Action>
void ForEachBelow(const Transform& parent, const Action& action) {
    for (int index = 0; index < parent.ChildCount(); ++index) {
        const Transform& child = parent.Child(index);
        // A child that is switched off is passed over with its whole branch. One without a
        // particle system is still walked, because systems may sit further down.
        if (child.GetGameObject().IsActiveSelf()) {
            if (const auto system = child.GetComponent<ParticleSystem>()) {
                action(*system);
            }
            ForEachBelow(child, action);
        }
    }
}

template <class Action>
void ForEachSystem(ParticleSystem& root, bool withChildren, const Action& action) {
    // The root gets the action whether or not it is active; `Play` therefore checks each system
    // itself.
    action(root);
    if (withChildren) {
        ForEachBelow(root.GetTransform(), action);
    }
}

/// A system's stream of particles belongs to the system alone: its seed comes from the run's seed, the system's path
/// in the hierarchy and where it stands as it is switched on (to the centimetre), and never from how many objects,
/// seen or not, were made before it. Two systems of one prefab at two places draw apart.
std::uint64_t StreamSeed(const ParticleSystem& system) {
    engine::StateHasher key;
    key.AddText(system.Describe());
    const Vector3 place = system.GetTransform().Position();
    for (const float axis : {place.x, place.y, place.z}) {
        // Whole centimetres keep tiny differences in position out of the seed: 1.234 and 1.2341
        // both give 123.
        key.Add(static_cast<std::int64_t>(std::lround(axis * 100.0f)));
    }
    return Random::SeedOf(key.Value());
}

} // namespace

// The simulation keeps a reference to this object's modules, not a copy, so changed settings are
// seen without handing them over again.
ParticleSystem::ParticleSystem() : simulation(std::make_unique<engine::ParticleSimulation>(*this)) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::DescribeFields(FieldTable<ParticleSystem>& fields) {
    fields.Inherit<ParticleModules>();
    fields.Add("deathEmitter", &ParticleSystem::deathEmitter);
    fields.Add("deathCount", &ParticleSystem::deathCount);
}

void ParticleSystem::OnEnable() {
    // Before `Play`, so that births draw from the new stream. Switched on again in the same place
    // and under the same path, a system repeats its draws within a run.
    simulation->Reseed(StreamSeed(*this));
    engine::ParticleWorld::Get().Add(*this);
    if (main.playOnAwake) {
        // Without children, as each child's own `OnEnable` looks at its own `playOnAwake`.
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    engine::ParticleWorld::Get().Remove(*this);
    // Stopped and emptied, the simulation is idle, so nothing of this round is left when the
    // system is switched on again.
    Stop(false);
    Clear(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) {
        system.paused = false;
        // A system that is already emitting is only unpaused; its round does not start over.
        if (system.IsActiveAndEnabled() && !system.simulation->IsEmitting()) {
            system.simulation->StartEmitting();
        }
    });
}

void ParticleSystem::Stop(bool withChildren) {
    // Living particles stay and are stepped until they die, because a stopped system is idle only
    // once it is empty.
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) { system.simulation->StopEmitting(); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) { system.simulation->Clear(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) { system.paused = true; });
}

void ParticleSystem::Resume(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) { system.paused = false; });
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
    ForEachSystem(*this, withChildren, [seconds](ParticleSystem& system) {
        // Pausing keeps `ParticleWorld::FixedStep` from stepping the system as well. It stays
        // paused until `Play` or `Resume`.
        system.paused = true;
        system.unspentTime += seconds;
        // Only whole steps are taken and the rest is kept for the next call: with a step of 0.02,
        // 0.05 seconds make two steps and leave about 0.01.
        while (system.unspentTime >= kStep) {
            system.unspentTime -= kStep;
            system.Step();
        }
    });
}

bool ParticleSystem::IsPlaying() const {
    return !paused && simulation->IsPlaying();
}

void ParticleSystem::Emit(int count, const EmitParams& params) {
    if (IsActiveAndEnabled()) {
        simulation->Emit(count, EmitterPose::Of(GetTransform()), params);
    }
}

std::span<const Particle> ParticleSystem::Particles() const {
    return simulation->Particles();
}

float ParticleSystem::Lead() const {
    // Like interpolated bodies, particles are shown between their last two steps.
    const float sinceStep = paused ? unspentTime : Time::Now() - Time::FixedTime();
    // How far the picture lags behind the newest step: the whole step right after it, nothing once
    // a step's time has passed.
    return std::clamp(kStep - sinceStep, 0.0f, kStep);
}

int ParticleSystem::GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& events) const {
    events.clear();
    std::ranges::copy_if(simulation->Collisions(), std::back_inserter(events),
                         [&](const ParticleCollisionEvent& event) { return event.other.Get() == &other; });
    return static_cast<int>(events.size());
}

void ParticleSystem::Step() {
    if (!simulation->IsIdle()) {
        simulation->Step(EmitterPose::Of(GetTransform()));
        // Deaths go first, before collision handlers run and can change the hierarchy or the
        // systems.
        PassOnDeaths();
        ReportCollisions();
    }
}

void ParticleSystem::PassOnDeaths() {
    if (deathEmitter && deathEmitter->IsActiveAndEnabled()) {
        const Quaternion rotation = deathEmitter->GetTransform().Rotation();
        for (const Vector3& position : simulation->Deaths()) {
            // Goes straight to the other simulation, since the public `Emit` would place the
            // births at the emitter's own transform instead of at the death.
            deathEmitter->simulation->Emit(deathCount, {position, rotation}, {});
        }
    }
}

void ParticleSystem::ReportCollisions() {
    const GameObject& object = GetGameObject();
    // The list is fetched afresh on each use, and `other` is copied out of it, because a handler
    // may change the list.
    for (std::size_t index = 0; index < simulation->Collisions().size(); ++index) {
        const auto earlier = simulation->Collisions().first(index);
        const Ref<GameObject> other = simulation->Collisions()[index].other;
        // One call for each object hit, however many particles hit it: hits on A, B, A report A,
        // then B.
        if (std::ranges::find(earlier, other, &ParticleCollisionEvent::other) != earlier.end()) {
            continue;
        }
        // `other` is tested before every slot, as an earlier handler may have destroyed it.
        for (std::size_t slot = 0; other && slot < object.Components().size(); ++slot) {
            Component* component = object.Components()[slot].get();
            if (auto* handler = dynamic_cast<IParticleCollisionHandler*>(component)) {
                RunGuarded([&] { handler->OnParticleCollision(*other); }, component);
            }
        }
    }
}

SITEWORK_COMPONENT(ParticleSystem);

} // namespace sitework
