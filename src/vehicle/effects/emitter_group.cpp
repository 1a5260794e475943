// The spray thrown up by one wheel (or one side of a track): three pooled particle effects, clods, spray and dust,
// whose emission follows the wheel's spin and dirt and which lean forward or back with the direction it turns.
#include "vehicle/effects/emitter_group.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/resources/field_table.h"
#include "foundation/pools/effect_pool.h"
#include "machines/core/machine.h"

#include <cmath>

namespace sitework {

// The lean is symmetrical about `baseAngle`: -90 with a tilt of 90 gives -180 forward and 0
// backward. Resetting the curve also returns it to a single constant.
void EmitterGroup::Configure(float minSpeed, float maxSpeed, float tilt, float maxSpin) {
    forwardAngle = baseAngle - tilt;
    backwardAngle = baseAngle + tilt;
    spinMax = maxSpin;
    speedMin = minSpeed;
    speedMax = maxSpeed;
    rateCurve = RateCurve{};
}

// Works on the change of the driving bit. `systemA` stands for all three systems, so a repeated
// call while driven takes nothing twice.
void EmitterGroup::SetUp(int oldState, int newState) {
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    if (!pool) {
        return;
    }
    if ((newState & Machine::kDriving) != 0 && !systemA) {
        const auto take = [&](int kind) -> Ref<ParticleSystem> {
            const Ref<GameObject> object = pool->Spawn(kind);
            if (!object) {
                return nullptr;
            }
            // The effects hang under this transform with a neutral local pose, so whatever pose
            // they had in the pool is dropped and `Tilt` turns them together.
            object->GetTransform().SetParent(GetTransform(), false);
            object->GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
            const Ref<ParticleSystem> system = object->GetComponent<ParticleSystem>();
            if (system) {
                system->Play();
                // Emission over distance is switched off so that the rate over time set in `Drive`
                // governs the spray.
                system->emission.rateOverDistance = 0.0f;
            }
            return system;
        };
        systemA = take(kKindA);
        systemB = take(kKindB);
        systemC = take(kKindC);
    }
    if ((oldState & Machine::kDriving) != 0 && (newState & Machine::kDriving) == 0) {
        ReleaseAll();
    }
}

// Each object goes back under the kind it was spawned with. The references are cleared even when
// the pool is gone, so a second call, as from `OnDestroy`, finds nothing to release.
void EmitterGroup::ReleaseAll() {
    const Ref<EffectPool> pool = EffectPool::GetInstance();
    const std::array<std::pair<Ref<ParticleSystem>*, int>, 3> systems{
        {{&systemA, kKindA}, {&systemB, kKindB}, {&systemC, kKindC}}};
    for (const auto& [system, kind] : systems) {
        if (*system && pool) {
            pool->Release(kind, (*system)->GetGameObject());
        }
        *system = nullptr;
    }
}

void EmitterGroup::OnDestroy() {
    ReleaseAll();
}

// The sign is dropped: with the default range a spin of -5 gives about 0.5.
float EmitterGroup::SpinShare(float spin) const {
    return Mathf::InverseLerp(spinMin, spinMax, std::abs(spin));
}

void EmitterGroup::Drive(ParticleSystem* system, float rate, bool curve, float share) {
    if (!system) {
        return;
    }
    // Only emission ends here and particles in flight live on; `Tilt` later stops the system. For
    // A, at 12 a second, the threshold is reached at a share times dirt of about 0.0083.
    if (rate < kEmitThreshold) {
        system->emission.enabled = false;
        return;
    }
    if (curve) {
        // A spread of a tenth either way: a rate of 6 gives 5.4 to 6.6.
        rateCurve.minimum = 0.9f * rate;
        rateCurve.maximum = 1.1f * rate;
        // One constant emits at the maximum; two at a random rate between them.
        system->emission.rateOverTime = rateCurve.twoConstants ? MinMax<float>(rateCurve.minimum, rateCurve.maximum)
                                                               : MinMax<float>(rateCurve.maximum);
    } else {
        system->emission.rateOverTime = rate;
    }
    system->main.startSpeed = std::lerp(speedMin, speedMax, share);
    GameObject& object = system->GetGameObject();
    if (!object.IsActiveSelf()) {
        object.SetActive(true);
        system->emission.enabled = true;
    }
    if (!system->IsPlaying()) {
        system->Play();
    }
}

// Dirt scales the rate but not the start speed: share 0.5 and dirt 0.5 give 3 particles a second.
// `std::lerp` does not clamp, so dirt above 1 would exceed the full rate.
void EmitterGroup::DriveA(float spin, float dirt) {
    const float share = SpinShare(spin);
    Drive(systemA.Get(), std::lerp(kMinRate, kMaxRateA, share * dirt), true, share);
}

void EmitterGroup::DriveB(float spin) {
    const float share = SpinShare(spin);
    Drive(systemB.Get(), std::lerp(kMinRate, kMaxRateB, share), false, share);
}

void EmitterGroup::DriveC(float spin) {
    const float share = SpinShare(spin);
    // The curve is shared with `DriveA`, and the flag stays set until `Configure` resets it, so A
    // also emits at a random rate after the first call here.
    rateCurve.twoConstants = true;
    Drive(systemC.Get(), std::lerp(kMinRate, kMaxRateC, share), true, share);
}

// At half share a forward spin turns the default -90 to -135 degrees and a backward spin to -45.
void EmitterGroup::Tilt(float spin) {
    const float share = SpinShare(spin);
    const float angle = std::lerp(baseAngle, spin > 0 ? forwardAngle : backwardAngle, share);
    GetTransform().SetLocalRotation(Quaternion::Euler(angle, 0, 0));
    for (ParticleSystem* system : {systemA.Get(), systemB.Get(), systemC.Get()}) {
        if (!system) {
            continue;
        }
        // One call either stops a system or puts its object to rest, so `Tilt` must go on being
        // called after emission ends.
        if (!system->emission.enabled && system->IsPlaying()) {
            system->Stop();
        } else if (!system->IsPlaying() && system->ParticleCount() == 0) {
            // Its last particles have died: the object rests until a drive wakes it.
            system->GetGameObject().SetActive(false);
        }
    }
}

// No spin gives a share of 0 and a rate below the threshold, which turns emission off. The objects
// stay with the group; only `ReleaseAll` gives them back.
void EmitterGroup::StopAll() {
    DriveB(0);
    DriveA(0, 0);
    DriveC(0);
}

// The forward and backward angles are not listed: they keep their defaults until `Configure`
// derives them from `baseAngle`.
void EmitterGroup::DescribeFields(FieldTable<EmitterGroup>& fields) {
    fields.Add("spinMin", &EmitterGroup::spinMin);
    fields.Add("spinMax", &EmitterGroup::spinMax);
    fields.Add("speedMin", &EmitterGroup::speedMin);
    fields.Add("speedMax", &EmitterGroup::speedMax);
    fields.Add("baseAngle", &EmitterGroup::baseAngle);
}

SITEWORK_COMPONENT(EmitterGroup);

} // namespace sitework
