/// Dust blown off a rectangle of a machine or a cargo, such as the top of a loose load: a pooled particle effect over
/// the rectangle whose emission grows with its area and whose particles the wind carries off. Once stopped it lets
/// its last particles die, then hands the effect back to the pool and removes itself; a stopped emitter never plays
/// again.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class GameObject;
class ParticleSystem;

class AreaParticleEmitter final : public ManagedBehaviour {
public:
    /// Seconds that a particle lives at a lifetime scale of 1.
    static constexpr float kBaseLifetime = 5.0f;
    /// Metres by which the box is narrower than the rectangle, across and along.
    static constexpr float kEdgeShrink = 0.4f;
    static constexpr float kBoxHeight = 0.5f;
    /// Square metres of box per particle a second.
    static constexpr float kAreaPerParticle = 3.0f;

    /// Scale of the wind's force on the particles; 0 or less leaves them still.
    float windFactor = 0.07f;

    /// The rectangle between two corners in this object's space, at a height.
    void Setup(const Vector3& cornerA, const Vector3& cornerB, float height);
    void SetLifetimeScale(float scale);
    void Play();
    void Stop();

    const Vector3& GetCenter() const { return center; }
    const Vector3& GetBoxSize() const { return boxSize; }
    float GetEmissionRate() const { return emissionRate; }
    float GetLifetime() const { return lifetime; }
    bool IsStopped() const { return stopped; }
    bool HasEffect() const { return effect.Get() != nullptr; }

    static void DescribeFields(FieldTable<AreaParticleEmitter>& fields);

protected:
    void OnManagedUpdate() override;
    void OnDisable() override;

private:
    void CreateEffect();
    void ApplyWind();
    void Release();

    Ref<ParticleSystem> effect;
    float lastPlayTime = 0;
    Vector3 center;
    Vector3 boxSize;
    float emissionRate = 0;
    float lifetime = kBaseLifetime;
    bool stopped = false;
    bool updating = false;
};

} // namespace sitework
