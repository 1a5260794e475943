// The smoke of a machine's engine.
#include "machines/visual/exhaust_smoke.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/pools/effect_pool.h"
#include "foundation/pools/pool_kinds.h"
#include "machines/core/machine.h"
#include "vehicle/core/vehicle_controller.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// The data bus keeps values times 1000.
constexpr float kBusScale = 1000;
/// The frame time that the rise is measured against is kept within these, seconds.
constexpr float kShortestFrame = 0.01666f;
constexpr float kLongestFrame = 0.5f;
// Turns seconds into sixtieths of a second, the unit `fullRiseRate` is given in.
constexpr float kFramesPerSecond = 60;
/// The share by which the smoothed rise moves toward the rise each frame.
constexpr float kRiseSmoothing = 0.08f;
} // namespace

// The search covers the whole machine rather than this part's own children, and takes in inactive
// objects as well. Finding no vehicle is allowed: the engine speed then reads as 0.
void ExhaustSmoke::OnInitialize() {
    vehicle = GetMachine().GetGameObject().GetComponentInChildren<VehicleController>(true);
}

// Bus values of -1500000 and 200000 give 1500 + 200 = 1700. The sign is dropped from the first
// value only.
float ExhaustSmoke::ReadEngineSpeed() const {
    if (!vehicle) {
        return 0;
    }
    const VehicleDataBus& bus = vehicle->dataBus;
    return std::abs(static_cast<float>(bus.Get(StateSlot::EngineRpm))) / kBusScale +
           static_cast<float>(bus.Get(StateSlot::SoundValueA)) / kBusScale;
}

// Only leaving or entering idle matters; a change between two other states keeps the running
// effect.
void ExhaustSmoke::OnMachineStateChanged(int oldState, int newState) {
    if (!smokeEnabled) {
        return;
    }
    if (oldState == Machine::kIdle) {
        StartEffect();
    } else if (newState == Machine::kIdle) {
        StopEffect();
    }
}

void ExhaustSmoke::StartEffect() {
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    // An effect already held is kept, so a repeated start does not take a second one from the
    // pool.
    if (!pool || effectObject) {
        return;
    }
    effectObject = pool->Spawn(EffectKind::ExhaustSmoke);
    if (!effectObject) {
        return;
    }
    effectObject->GetTransform().SetParent(&GetTransform(), false);
    // A pooled object may still carry the pose of its last use, so it is set back to this part's
    // origin.
    effectObject->GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    if (const Ref<Renderer> renderer = effectObject->GetComponent<Renderer>(); renderer && renderer->GetMaterial()) {
        renderer->GetMaterial()->SetFloat(ShaderIds::particleParamId, 0);
    }
    effect = effectObject->GetComponent<ParticleSystem>();
    // An object without a particle system stays held, so that StopEffect can still return it to
    // the pool.
    if (!effect) {
        return;
    }
    effect->Play(true);
    // In world space the wind pushes the same way however the machine is turned.
    effect->forceOverLifetime.space = Space::World;
    // The force is switched on or off only here. Step refreshes its value but not this flag, so a
    // `windFactor` raised from 0 during a run shows at the next start.
    effect->forceOverLifetime.enabled = windFactor > 0;
    if (windFactor > 0) {
        const Vector3 wind = EnvironmentController::CurrentWind();
        effect->forceOverLifetime.value = {wind.x * windFactor, effect->forceOverLifetime.value.y, wind.z * windFactor};
    }
}

// The object goes back to the pool before the references are dropped. A second call finds nothing
// to release.
void ExhaustSmoke::StopEffect() {
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    if (pool && effectObject) {
        pool->Release(EffectKind::ExhaustSmoke, *effectObject);
    }
    effectObject = nullptr;
    effect = nullptr;
}

// A machine can be destroyed while it is awake, without a change to idle first, so the borrowed
// effect is returned here too.
void ExhaustSmoke::OnMachineDestroyed() {
    StopEffect();
}

void ExhaustSmoke::OnMachineUpdate() {
    if (!smokeEnabled) {
        return;
    }
    Step(ReadEngineSpeed(), Time::DeltaTime());
}

void ExhaustSmoke::Step(float s, float frameTime) {
    // With the default range of 600 to 2000, a speed of 1300 gives 0.5.
    engineFraction = Mathf::InverseLerp(idleEngineSpeed, maxEngineSpeed, s);
    // The lower limit keeps the division below away from zero when no time has passed.
    const float dt = std::clamp(frameTime, kShortestFrame, kLongestFrame);
    // A gain of 4 over 1/30 s is 2 per sixtieth, which is 0.67 of the default full rate of 3. A
    // steady or falling speed gives 0.
    rise = Mathf::InverseLerp(0, fullRiseRate, (s - lastEngineSpeed) / (dt * kFramesPerSecond));
    lastEngineSpeed = s;
    // The share is per call and does not depend on the frame time. Under a constant rise of 1 the
    // value goes 0, 0.08, 0.1536 and so on, and it sinks back just as gradually.
    smoothedRise = Mathf::Lerp(smoothedRise, rise, kRiseSmoothing);
    // The return comes after the state has moved, so an effect that starts later meets current
    // values instead of a false jump in speed.
    if (!effect) {
        return;
    }
    effect->emission.rateOverTime = Mathf::Lerp(minEmission, maxEmission, smoothedRise);
    // Emission depends on time alone, so driving adds no extra particles.
    effect->emission.rateOverDistance = 0;
    fadeColour = idleColour.WithAlpha(0);
    const Color birth = Color::Lerp(idleColour, loadColour, smoothedRise);
    // Each particle is born with a colour and opacity between idle and load, then fades to the
    // idle colour at zero opacity. At a smoothed rise of 0.5 the default opacity starts at
    // 24.5/255.
    gradient.SetKeys({{birth, 0}, {fadeColour, 1}},
                     {{Mathf::Lerp(idleColour.a, loadColour.a, smoothedRise), 0}, {0, 1}});
    effect->colorOverLifetime = gradient;
    // The larger share wins, so smoke leaves fast under a sudden load and also at steady high
    // speed. With shares of 0.1 and 0.5 the default range gives 1 + 4 * 0.5 = 3.
    effect->main.startSpeed = Mathf::Lerp(minStartSpeed, maxStartSpeed, std::max(smoothedRise, engineFraction));
    effect->main.startSize = Mathf::Lerp(minStartSize, maxStartSize, engineFraction);
    // The wind is read anew on each step so that the smoke follows its changes. The vertical force
    // stays as the effect has it.
    const Vector3 wind = EnvironmentController::CurrentWind();
    effect->forceOverLifetime.value = {wind.x * windFactor, effect->forceOverLifetime.value.y, wind.z * windFactor};
}

// Only the tuning values are listed. The vehicle, the effect and the smoothed state are worked out
// at run time.
void ExhaustSmoke::DescribeFields(FieldTable<ExhaustSmoke>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("smokeEnabled", &ExhaustSmoke::smokeEnabled);
    fields.Add("idleEngineSpeed", &ExhaustSmoke::idleEngineSpeed);
    fields.Add("maxEngineSpeed", &ExhaustSmoke::maxEngineSpeed);
    fields.Add("fullRiseRate", &ExhaustSmoke::fullRiseRate);
    fields.Add("minEmission", &ExhaustSmoke::minEmission);
    fields.Add("maxEmission", &ExhaustSmoke::maxEmission);
    fields.Add("minStartSpeed", &ExhaustSmoke::minStartSpeed);
    fields.Add("maxStartSpeed", &ExhaustSmoke::maxStartSpeed);
    fields.Add("minStartSize", &ExhaustSmoke::minStartSize);
    fields.Add("maxStartSize", &ExhaustSmoke::maxStartSize);
    fields.Add("idleColour", &ExhaustSmoke::idleColour);
    fields.Add("loadColour", &ExhaustSmoke::loadColour);
    fields.Add("windFactor", &ExhaustSmoke::windFactor);
}

SITEWORK_MACHINE_PART(ExhaustSmoke);

} // namespace sitework
