/// The dust and debris of a ground-engaging tool. For each material state of the tool (the kind of ground it works)
/// it attaches a pooled effect and drives its four systems: a stream that runs until the tool stops it, and three
/// bursts that stop on their own 0.3, 0.4 and 1.5 s after their last start, one of them blown by the wind.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/machine_component.h"

#include <cstdint>
#include <map>
#include <vector>

namespace sitework {

class ParticleSystem;

/// Which pooled effect a material state shows.
struct StateEffect {
    std::uint8_t state = 0;
    /// A kind of the effect pool.
    std::int32_t effectKind = 0;

    static void DescribeFields(FieldTable<StateEffect>& fields);
};

class ToolParticleEffects final : public MachineComponent {
public:
    /// Seconds each burst runs after its last start.
    static constexpr float kShortBurstSeconds = 0.3f;
    static constexpr float kWindBurstSeconds = 0.4f;
    static constexpr float kLongBurstSeconds = 1.5f;
    /// The share of the wind that pushes the wind burst.
    static constexpr float kWindShare = 0.5f;
    /// The long burst rises from this far below the point it is given.
    static constexpr float kLongBurstDrop = 1.0f;

    std::vector<StateEffect> stateEffects;
    /// The point that ground tools move to their contact point.
    Ref<Transform> emitter;
    /// The emitter sits this far below the point given; the radius of a sphere collider on it, when it has one.
    float emitterLift = 1.0f;
    /// The short burst's rate over time when a strike starts it.
    float burstShortStartRate = 10.0f;

    void OnInitialize() override;
    void OnManagedUpdate() override;

    /// Exchanges the attached effect for the state's one. State 0 never replaces an attached effect.
    void SetState(std::uint8_t state);
    /// The stream, the short burst and the wind burst: a ground tool begins work.
    void StartAll(std::uint8_t state);
    /// The long burst: the tool touched down.
    void StartFirst(std::uint8_t state);
    /// The short burst at the strike rate.
    void StartSecond(std::uint8_t state);
    /// The wind burst.
    void StartThird(std::uint8_t state);
    /// The stream stops.
    void StopFirst();
    void SetEmitterPosition(float x, float y, float z);
    void SetEmitterPose(float x, float y, float z);

    std::uint8_t GetCurrentState() const { return currentState; }
    Ref<GameObject> GetEffectInstance() const { return effectInstance; }

    static void DescribeFields(FieldTable<ToolParticleEffects>& fields);

private:
    void SwitchEffect(std::uint8_t state);
    void DropEffect();
    void SubscribeForBursts();
    void ApplyWind();

    std::map<std::uint8_t, std::int32_t> effectByState;
    std::uint8_t currentState = 0;
    Ref<GameObject> effectInstance;
    Ref<ParticleSystem> streamSystem;
    Ref<ParticleSystem> burstShort;
    Ref<ParticleSystem> burstWind;
    Ref<ParticleSystem> burstLong;
    float burstLongStart = 0;
    float burstWindStart = 0;
    float burstShortStart = 0;
    /// The short burst's rate in the effect's prefab.
    float burstShortRate = 0;
};

} // namespace sitework
