/// Keeps a particle system moving in real time while the game is paused, and lets it run by itself again once the
/// game goes on.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class ParticleSystem;

class PausedParticleDriver final : public Behaviour {
public:
    /// Time scales below this count as paused.
    static constexpr float kPausedTimeScale = 0.01f;

    /// Its own object's system when none is set.
    Ref<ParticleSystem> particles;

    static void DescribeFields(FieldTable<PausedParticleDriver>& fields);

protected:
    void Awake() override;
    void Update() override;

private:
    /// Whether this driver advanced the system, which a hand-driven step leaves paused.
    bool driving = false;
};

} // namespace sitework
