// Throws up smoke or dust from the ground under a wheel on request: its particle system's own emission is stopped at
// start, and each request emits the particles due since the caller's last emission, sized and lived by the wheel's load
// and speed.
#include "vehicle/effects/ground_particle_emitter.h"

#include "engine_api/math/mathf.h"
#include "engine_api/particles/particle.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

namespace sitework {

namespace {
constexpr float kDueTolerance = 1e-3f;
}

void GroundParticleEmitter::DescribeFields(FieldTable<GroundParticleEmitter>& fields) {
    fields.Add("mode", &GroundParticleEmitter::mode);
    fields.Add("emissionRate", &GroundParticleEmitter::emissionRate);
    fields.Add("emissionJitter", &GroundParticleEmitter::emissionJitter);
    fields.Add("maxLifetime", &GroundParticleEmitter::maxLifetime);
    fields.Add("minSpeed", &GroundParticleEmitter::minSpeed);
    fields.Add("maxSpeed", &GroundParticleEmitter::maxSpeed);
    fields.Add("velocityFactor", &GroundParticleEmitter::velocityFactor);
    fields.Add("slipVelocityFactor", &GroundParticleEmitter::slipVelocityFactor);
    fields.Add("colorA", &GroundParticleEmitter::colorA);
    fields.Add("colorB", &GroundParticleEmitter::colorB);
    fields.Add("randomColor", &GroundParticleEmitter::randomColor);
}

void GroundParticleEmitter::Start() {
    particles = GetComponent<ParticleSystem>();
    if (particles) {
        particles->Stop(true);
    }
}

float GroundParticleEmitter::Emit(const Vector3& position, const Vector3& velocity, const Vector3& slipVelocity,
                                  float load, float intensity, float lastEmitTime) {
    if (!IsActiveAndEnabled() || !particles || emissionRate <= 0.0f) {
        return -1.0f;
    }
    const float now = Time::Now();
    const float t0 = lastEmitTime < 0.0f ? now - 1.0f / emissionRate : lastEmitTime;
    // A hair over the product, so that exactly one interval (as on a first call) counts as one particle rather
    // than rounding down to none.
    const int due = static_cast<int>((now - t0) * emissionRate + kDueTolerance);
    if (due < 1) {
        return t0;
    }
    float amount = 0.0f;
    switch (static_cast<GroundEmitMode>(mode)) {
    case GroundEmitMode::BySpeed:
        amount = maxLifetime * load *
                 Mathf::InverseLerp(minSpeed, maxSpeed, slipVelocity.Magnitude() + velocity.Magnitude());
        break;
    case GroundEmitMode::ByIntensity: amount = load * intensity * maxLifetime; break;
    default: return -1.0f;
    }
    if (amount <= 0.0f) {
        return -1.0f;
    }
    EmitParams params;
    params.position = position;
    params.velocity = velocity * velocityFactor + slipVelocity * slipVelocityFactor;
    params.angularVelocity = 0.0f;
    for (int i = 0; i < due; ++i) {
        const float s = random.Range(0.6f, 1.4f);
        params.startLifetime = amount * s;
        params.startSize = amount * s / maxLifetime * random.Range(0.8f, 1.4f);
        params.rotation = random.Range(0.0f, 360.0f);
        params.startColor = randomColor ? Color::Lerp(colorA, colorB, random.Value()) : colorA;
        particles->Emit(1, params);
    }
    return now + random.Range(-emissionJitter, emissionJitter) / emissionRate;
}

SITEWORK_COMPONENT(GroundParticleEmitter);

} // namespace sitework
