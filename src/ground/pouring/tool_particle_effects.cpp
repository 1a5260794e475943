// The dust and debris of a ground-engaging tool.
#include "ground/pouring/tool_particle_effects.h"

#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/pools/effect_pool.h"
#include "ground/pouring/tool_effect_systems.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

namespace sitework {

namespace {

/// Switches a system's emission on, leaving one that already runs as it is. False when it was on already.
bool TurnOn(ParticleSystem& system) {
    if (system.emission.enabled) {
        // The answer lets callers set a rate only when they did the switching on, so a burst
        // already running keeps the rate it has.
        return false;
    }
    system.emission.enabled = true;
    return true;
}

// A missing system counts as not emitting, so callers need no null check of their own.
bool IsEmitting(const Ref<ParticleSystem>& system) {
    return system && system->emission.enabled;
}

// Works from the latest start, so a restart prolongs the burst: with 0.4 seconds and a start at
// 10.0, moved to 10.3 by a second start, emission ends at the first update later than 10.7.
void TurnOffAfter(const Ref<ParticleSystem>& system, float start, float seconds, float now) {
    if (now > start + seconds && IsEmitting(system)) {
        system->emission.enabled = false;
    }
}

} // namespace

void StateEffect::DescribeFields(FieldTable<StateEffect>& fields) {
    fields.Add("state", &StateEffect::state);
    fields.Add("effectKind", &StateEffect::effectKind);
}

void ToolParticleEffects::OnInitialize() {
    effectByState.clear();
    for (const StateEffect& entry : stateEffects) {
        effectByState[entry.state] = entry.effectKind; // a later entry for a state replaces the earlier one
    }
    if (emitter) {
        // A sphere's radius replaces the configured lift; without a sphere the configured value
        // stands.
        if (const Ref<SphereCollider> sphere = emitter->GetGameObject().GetComponent<SphereCollider>()) {
            emitterLift = sphere->Radius();
        }
    }
}

// The new state is recorded only after the switch, because dropping the old effect looks up its
// pool kind by the state still held. It is recorded even when no effect could be attached, so
// repeating that state neither tries nor logs again.
void ToolParticleEffects::SetState(std::uint8_t state) {
    if (state == currentState) {
        return;
    }
    if (state == 0 && effectInstance) {
        return;
    }
    SwitchEffect(state);
    currentState = state;
}

// Hands the instance back under the kind of the current state, so it must run before that state
// changes.
void ToolParticleEffects::DropEffect() {
    if (effectInstance) {
        const Ref<EffectPool> pool = EffectPool::GetInstance();
        const auto kind = effectByState.find(currentState);
        if (pool && kind != effectByState.end()) {
            pool->Release(kind->second, *effectInstance);
        }
    }
    // Cleared even when there was nothing to release: the start methods take a null system as the
    // sign that they have nothing to drive.
    effectInstance = nullptr;
    streamSystem = nullptr;
    burstShort = nullptr;
    burstWind = nullptr;
    burstLong = nullptr;
}

void ToolParticleEffects::SwitchEffect(std::uint8_t state) {
    // The old effect goes first, so a state without an effect leaves the tool with none.
    DropEffect();
    const auto kind = effectByState.find(state);
    if (kind == effectByState.end()) {
        Log::Error(*this, "The tool effects of '{}' have no effect for material state {}", Name(), state);
        return;
    }
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    if (!pool) {
        return;
    }
    effectInstance = pool->Spawn(kind->second);
    if (!effectInstance) {
        return;
    }
    Transform& effect = effectInstance->GetTransform();
    effect.SetParent(&GetTransform(), false);
    effect.SetLocalPosition(Vector3::Zero());
    effect.SetLocalRotation(Quaternion::Identity());
    for (const Ref<Renderer>& renderer : effectInstance->GetComponentsInChildren<Renderer>(true)) {
        renderer->GetMaterial()->SetFloat(ShaderIds::particleParamId, 0);
    }
    // An effect without this component stays attached, but its systems remain null and the starts
    // pass over them.
    if (const Ref<ToolEffectSystems> systems = effectInstance->GetComponent<ToolEffectSystems>()) {
        streamSystem = systems->stream;
        burstWind = systems->windBurst;
        burstLong = systems->longBurst;
        burstShort = systems->shortBurst;
    }
    // The long burst is left out here and keeps its own start speed.
    for (const Ref<ParticleSystem>& system : {streamSystem, burstWind, burstShort}) {
        if (system) {
            system->main.startSpeed = 0.0f;
        }
    }
    // A pooled effect may have been dropped in mid-burst, so emission is switched off before the
    // systems play.
    for (const Ref<ParticleSystem>& system : {streamSystem, burstWind, burstShort, burstLong}) {
        if (system) {
            system->emission.enabled = false;
        }
    }
    if (burstWind) {
        // In world space the push follows the wind however the tool is turned.
        burstWind->forceOverLifetime.space = Space::World;
        burstWind->forceOverLifetime.enabled = true;
        ApplyWind();
    }
    if (burstShort) {
        burstShortRate = burstShort->emission.rateOverTime.Constant();
    }
    // Emission is off, so nothing shows until a start.
    for (const Ref<ParticleSystem>& system : {streamSystem, burstShort, burstWind, burstLong}) {
        if (system) {
            system->Play();
        }
    }
}

// Needs a wind burst; both callers check for one. Only the level part of the wind counts: a wind
// of (4, 1, -2) gives a force of (2, 0, -1).
void ToolParticleEffects::ApplyWind() {
    const Vector3 wind = EnvironmentController::CurrentWind();
    burstWind->forceOverLifetime.value = {wind.x * kWindShare, 0, wind.z * kWindShare};
}

// The three bursts share one subscription, which the update ends once they have all stopped.
void ToolParticleEffects::SubscribeForBursts() {
    if (!IsSubscribed(kUpdateSubscribed)) {
        SubscribeUpdate(EnvironmentController::Instance());
    }
}

// Starts nothing unless all three of its systems are there; the long burst is not needed.
void ToolParticleEffects::StartAll(std::uint8_t state) {
    SetState(state);
    if (!streamSystem || !burstShort || !burstWind) {
        return;
    }
    TurnOn(*streamSystem);
    if (TurnOn(*burstShort)) {
        // A strike may have left its own rate behind, so the rate noted at attachment is put back.
        burstShort->emission.rateOverTime = burstShortRate;
    }
    TurnOn(*burstWind);
    burstShortStart = burstWindStart = Time::Now();
    SubscribeForBursts();
}

void ToolParticleEffects::StartFirst(std::uint8_t state) {
    SetState(state);
    if (!burstLong) {
        return;
    }
    TurnOn(*burstLong);
    SubscribeForBursts();
    burstLongStart = Time::Now();
}

void ToolParticleEffects::StartSecond(std::uint8_t state) {
    SetState(state);
    if (!burstShort) {
        return;
    }
    burstShortStart = Time::Now();
    if (TurnOn(*burstShort)) {
        // With no emission over distance, the strike's rate does not depend on how fast the tool
        // moves.
        burstShort->emission.rateOverDistance = 0.0f;
        burstShort->emission.rateOverTime = burstShortStartRate;
    }
    SubscribeForBursts();
}

void ToolParticleEffects::StartThird(std::uint8_t state) {
    SetState(state);
    if (!burstWind) {
        return;
    }
    burstWindStart = Time::Now();
    TurnOn(*burstWind);
    SubscribeForBursts();
}

// The stream has no time limit and does not keep the update subscribed, so it runs until this call
// or until the effect is exchanged.
void ToolParticleEffects::StopFirst() {
    if (streamSystem) {
        streamSystem->emission.enabled = false;
    }
}

void ToolParticleEffects::SetEmitterPosition(float x, float y, float z) {
    if (effectInstance && emitter) {
        // With a lift of 0.5, a contact point at height 3 puts the emitter at 2.5.
        emitter->SetPosition({x, y - emitterLift, z});
    }
}

// Moves the long burst rather than the emitter, and turns its forward axis to the world's up,
// whatever the tilt of the tool it hangs on.
void ToolParticleEffects::SetEmitterPose(float x, float y, float z) {
    if (effectInstance && burstLong) {
        Transform& burst = burstLong->GetTransform();
        burst.SetPosition({x, y - kLongBurstDrop, z});
        burst.SetRotation(Quaternion::LookRotation(Vector3::Up(), Vector3::Forward()));
    }
}

void ToolParticleEffects::OnManagedUpdate() {
    const float now = Time::Now();
    // The wind is read afresh at each update, so a running burst follows its changes.
    if (effectInstance && burstWind) {
        ApplyWind();
    }
    TurnOffAfter(burstLong, burstLongStart, kLongBurstSeconds, now);
    TurnOffAfter(burstWind, burstWindStart, kWindBurstSeconds, now);
    TurnOffAfter(burstShort, burstShortStart, kShortBurstSeconds, now);
    // Tested after the timers, so the update that ends the last burst also ends the subscription.
    // Bursts lost with a dropped effect count as stopped.
    if (!IsEmitting(burstLong) && !IsEmitting(burstWind) && !IsEmitting(burstShort)) {
        UnsubscribeUpdate();
    }
}

void ToolParticleEffects::DescribeFields(FieldTable<ToolParticleEffects>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("stateEffects", &ToolParticleEffects::stateEffects);
    fields.Add("emitter", &ToolParticleEffects::emitter);
    fields.Add("emitterLift", &ToolParticleEffects::emitterLift);
    fields.Add("burstShortStartRate", &ToolParticleEffects::burstShortStartRate);
}

SITEWORK_MACHINE_PART(ToolParticleEffects);

} // namespace sitework
