// Dust blown off a rectangle of a machine or a cargo, such as the top of a loose load: a pooled particle effect over
// the rectangle whose emission grows with its area and whose particles the wind carries off.
#include "world/effects/area_particle_emitter.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/particle_renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/pools/effect_pool.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

#include <cmath>

namespace sitework {

// Spreads a pooled particle effect over a rectangle, with an emission rate that follows the
// rectangle's area. Setup keeps the box, centre and rate in fields, so it may run before or after
// the effect exists: CreateEffect reads them later, and an effect already running is changed at
// once. Play subscribes to the updates and spawns the effect; each update then renews lifetime and
// wind. Stop only ends the emission, and a later update returns the effect to the pool and
// destroys the component once the last particles have had time to die.
void AreaParticleEmitter::Setup(const Vector3& cornerA, const Vector3& cornerB, float height) {
    const Vector3 d = cornerA - cornerB;
    boxSize = {std::abs(d.x), kBoxHeight, std::abs(d.z)};
    // The centre is taken before the edges are shrunk, so the smaller box stays in the middle of
    // the rectangle. Corners (0, 0, 0) and (4, 0, 6) give the centre x 2, z 3 and a box of 3.6 by
    // 5.6, which emits 20.16 / 3 = 6.72 particles a second.
    center = cornerA + boxSize * 0.5f;
    center.y = height - kBoxHeight;
    boxSize.x -= kEdgeShrink;
    boxSize.z -= kEdgeShrink;
    emissionRate = boxSize.x * boxSize.z / kAreaPerParticle;
    if (effect) {
        effect->GetTransform().SetLocalPosition(center);
        effect->shape.box = boxSize;
        effect->emission.rateOverTime = emissionRate;
    }
}

// Only stores the value: a running effect takes it up at the next managed update.
void AreaParticleEmitter::SetLifetimeScale(float scale) {
    lifetime = kBaseLifetime * scale;
}

void AreaParticleEmitter::Play() {
    if (stopped) {
        return;
    }
    // Renewed by every call, since the release after Stop counts from the last Play and not from
    // Stop itself.
    lastPlayTime = Time::Now();
    if (!updating) {
        SubscribeUpdate(EnvironmentController::Instance());
        updating = true;
    }
    // Tried again on each call, so an emitter that got nothing from the pool can still get its
    // effect later.
    if (!effect) {
        CreateEffect();
    }
}

void AreaParticleEmitter::Stop() {
    if (effect) {
        effect->emission.enabled = false;
    }
    stopped = true;
}

void AreaParticleEmitter::CreateEffect() {
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    const Ref<GameObject> object = pool ? pool->Spawn(EffectKind::ParticleArea) : Ref<GameObject>{};
    if (!object) {
        return;
    }
    object->GetTransform().SetParent(GetTransform(), false);
    object->GetTransform().SetLocalPositionAndRotation(center, Quaternion::Identity());
    if (const Ref<ParticleRenderer> renderer = object->GetComponent<ParticleRenderer>()) {
        if (const std::shared_ptr<Material> material = renderer->GetMaterial()) {
            material->SetFloat(ShaderIds::particleParamId, 0.0f);
        }
    }
    effect = object->GetComponent<ParticleSystem>();
    if (!effect) {
        return;
    }
    effect->Play();
    effect->emission.enabled = true;
    effect->emission.rateOverTime = emissionRate;
    // The wind is a world direction, so the force must not turn with the machine that carries the
    // emitter.
    effect->forceOverLifetime.space = Space::World;
    ApplyWind();
    effect->shape.box = boxSize;
}

// Needs an effect: both callers check for one first. Only the horizontal wind is applied; the
// vertical force stays as it was.
void AreaParticleEmitter::ApplyWind() {
    effect->forceOverLifetime.enabled = windFactor > 0;
    const Vector3 wind = EnvironmentController::CurrentWind();
    effect->forceOverLifetime.value.x = wind.x * windFactor;
    effect->forceOverLifetime.value.z = wind.z * windFactor;
}

void AreaParticleEmitter::OnManagedUpdate() {
    if (!updating || !effect) {
        return;
    }
    effect->main.startLifetime = lifetime;
    ApplyWind();
    // At a lifetime scale of 1 and a last Play at 20 s, a stopped emitter is released in the first
    // update after 25 s.
    if (stopped && Time::Now() > lastPlayTime + effect->main.startLifetime.max) {
        Release();
    }
}

void AreaParticleEmitter::Release() {
    // The pool may be gone already, in which case the effect is just let go. It has to be handed
    // back before the reference is cleared below.
    if (const Ref<EffectPool> pool = EffectPool::GetInstance(); pool && effect) {
        pool->Release(EffectKind::ParticleArea, effect->GetGameObject());
    }
    effect = nullptr;
    UnsubscribeUpdate();
    updating = false;
    Destroy(Ref<Object>(this));
}

// Clearing the flag lets a later Play subscribe again; the effect itself is kept.
void AreaParticleEmitter::OnDisable() {
    updating = false;
    UnsubscribeUpdate();
}

void AreaParticleEmitter::DescribeFields(FieldTable<AreaParticleEmitter>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("windFactor", &AreaParticleEmitter::windFactor);
}

SITEWORK_COMPONENT(AreaParticleEmitter);

} // namespace sitework
