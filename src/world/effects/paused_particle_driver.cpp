// Keeps a particle system moving in real time while the game is paused, and lets it run by itself again once the
// game goes on.
#include "world/effects/paused_particle_driver.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

namespace sitework {

void PausedParticleDriver::DescribeFields(FieldTable<PausedParticleDriver>& fields) {
    fields.Add("particles", &PausedParticleDriver::particles);
}

SITEWORK_COMPONENT(PausedParticleDriver);

void PausedParticleDriver::Awake() {
    if (!particles) {
        particles = GetComponent<ParticleSystem>();
    }
}

void PausedParticleDriver::Update() {
    if (!particles) {
        return;
    }
    if (Time::TimeScale() < kPausedTimeScale) {
        particles->Simulate(Time::UnscaledDeltaTime(), true);
        driving = true;
    } else if (driving) {
        // Stepping by hand pauses the system: the game's time runs it again from where it stands.
        particles->Play(true);
        driving = false;
    }
}

} // namespace sitework
