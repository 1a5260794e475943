/// Throws up smoke or dust from the ground under a wheel on request: its particle system's own emission is stopped at
/// start, and each request emits the particles due since the caller's last emission, sized and lived by the wheel's
/// load and speed. The caller keeps the returned time per wheel.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/random.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"

namespace sitework {

class ParticleSystem;

enum class GroundEmitMode : int {
    ByIntensity = 0, ///< amount from the load and the caller's intensity
    BySpeed = 1,     ///< amount from the load and the contact and slip speeds
};

class GroundParticleEmitter final : public Behaviour {
public:
    /// Any other value emits nothing.
    int mode = static_cast<int>(GroundEmitMode::ByIntensity);
    /// Particles per second; above 0.
    float emissionRate = 10.0f;
    /// Random shift of the next emission, in particle intervals either way.
    float emissionJitter = 0.0f;
    /// s of life at the full amount.
    float maxLifetime = 7.0f;
    /// m/s at which the speed mode starts and reaches the full amount.
    float minSpeed = 1.0f;
    float maxSpeed = 15.0f;
    float velocityFactor = 0.1f;
    float slipVelocityFactor = 0.5f;
    Color colorA = Color::White();
    Color colorB = {0.5f, 0.5f, 0.5f, 1.0f};
    bool randomColor = false;

    /// `load` and `intensity` 0..1; `lastEmitTime` the value the last call gave (negative: start afresh). Gives the
    /// value to pass next time; -1 when nothing is to follow.
    float Emit(const Vector3& position, const Vector3& velocity, const Vector3& slipVelocity, float load,
               float intensity, float lastEmitTime);

    static void DescribeFields(FieldTable<GroundParticleEmitter>& fields);

private:
    void Start() override;

    Ref<ParticleSystem> particles;
    /// Effects draw from a sequence of their own, so that the game's stays as it is.
    RandomGenerator random{0x6E0D5u};
};

} // namespace sitework
