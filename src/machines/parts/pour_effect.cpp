// Shows a machine pouring or spraying material: it fades the stream's material in and out, scrolls its texture, runs
// its particles, switches the pour stream that carries the material, and can mark the ground below the source.
#include "machines/parts/pour_effect.h"

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/i_pour_stream.h"

namespace sitework {

namespace {
// The stream shader's values.
const PropertyId kFadeOutId("pourFadeOut");
const PropertyId kFadeInId("pourFadeIn");
const PropertyId kScrollId("pourScroll");
} // namespace

// Without a renderer on this object `material` stays null and the fades still run, as timers for
// the particles and the stream. `DrawGroundMark` uses `source` unchecked, so the mark is switched
// off here when there is none.
void PourEffect::Start() {
    if (const Ref<Renderer> renderer = GetGameObject().GetComponent<Renderer>()) {
        material = renderer->GetMaterial();
    }
    if (projectToGround && !source) {
        Log::Error(*this, "The pour effect '{}' marks the ground but has no source point", Name());
        projectToGround = false;
    }
    if (particles && particles->IsPlaying()) {
        particles->Stop();
    }
}

// `active` stays true through the fade-out until `Update` ends it. A second call with `on` false
// therefore still gets past this test, and can cut the stream with `stopTransfer` while the fade
// runs.
void PourEffect::SetPouring(bool on, bool stopTransfer) {
    if (on == active) {
        return;
    }
    if (on) {
        Reset(true);
        return;
    }
    stopping = true;
    if (stopTransfer) {
        if (transfer) {
            transfer->SetPouring(false);
        }
        StopParticles();
    }
}

void PourEffect::BindSource(IMaterialContainer& materialSource) {
    if (transfer) {
        transfer->Bind(materialSource);
    }
}

// Sets the start of a fade-in or the end of a fade-out. It starts neither particles nor stream;
// `Update` does that once the fade-in is complete. `scroll` is left alone, so the next pour goes
// on from the same texture offset.
void PourEffect::Reset(bool on) {
    active = on;
    stopping = false;
    fadeOut = 0;
    fadeIn = 0;
    fullyOn = false;
    if (material) {
        material->SetFloat(kFadeOutId, 0);
        material->SetFloat(kFadeInId, 0);
    }
}

void PourEffect::Update() {
    // Comes before the `active` test, so the mark is drawn even while nothing pours.
    if (projectToGround) {
        DrawGroundMark();
    }
    if (!active) {
        return;
    }
    // Written each frame while active, so a change of `emissionRate` takes effect in the middle of
    // a pour.
    if (particles) {
        particles->emission.rateOverTime = emissionRate;
    }
    if (transfer) {
        transfer->SetEmissionRate(emissionRate);
    }
    // With the default `fadeRate` of 5 this adds 5 * 0.1 = 0.5 a second: the fade-in takes about 2
    // seconds to reach 0.99, the fade-out about 1.8 to reach 0.9.
    const float step = Time::DeltaTime() * fadeRate * kFadeShare;
    if (stopping) {
        if (fadeOut < kFullyOff) {
            fadeOut += step;
            if (material) {
                material->SetFloat(kFadeOutId, fadeOut);
            }
        } else {
            // Clears `active`, so later frames return early and this shutdown runs once per pour.
            Reset(false);
            StopParticles();
            if (transfer) {
                transfer->SetPouring(false);
            }
        }
    } else if (fadeIn < kFullyOn) {
        fadeIn += step;
        const bool turnedOn = fadeIn > kFullyOn;
        if (turnedOn) {
            // The clamp closes this branch for the following frames, so the particles and the
            // stream are started at most once per pour. For example, 0.985 plus a step of 0.01
            // gives 0.995, which is cut to 0.99.
            fadeIn = kFullyOn;
            fullyOn = true;
        }
        if (material) {
            material->SetFloat(kFadeInId, fadeIn);
        }
        if (turnedOn) {
            if (particles) {
                particles->Play();
            }
            if (transfer) {
                transfer->SetPouring(true);
            }
        }
    }
    // Tested before the step is added, so the value can pass the limit by one step for a frame. At
    // the default rate it wraps after about 200 seconds of pouring.
    if (scroll > kScrollWrap) {
        scroll = 0;
    }
    scroll += Time::DeltaTime() * fadeRate;
    if (material) {
        material->SetFloat(kScrollId, scroll);
    }
}

void PourEffect::DrawGroundMark() const {
    if (!markMesh || !markMaterial || !PhysicsLayerConfig::Instance()) {
        return;
    }
    // The default offset starts the ray 15 above the source, so its length of 50 reaches 35 below
    // it. With no hit in that span no mark is drawn.
    const Ray ray(source->Position() + rayOffset, Vector3::Down());
    const auto hit = Physics::Raycast(ray, kGroundRayLength, QueryFilter::Solid(PhysicsLayerConfig::GetBaseMask()));
    if (hit) {
        const Matrix4x4 placement =
            Matrix4x4::TRS(hit->point + Vector3{0, kMarkLift, 0}, Quaternion::Identity(), Vector3::One() * markScale);
        Graphics::DrawMesh(markMesh, placement, markMaterial);
    }
}

void PourEffect::StopParticles() {
    if (particles && particles->IsPlaying()) {
        particles->Stop();
    }
}

void PourEffect::DescribeFields(FieldTable<PourEffect>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("source", &PourEffect::source);
    fields.Add("projectToGround", &PourEffect::projectToGround);
    fields.Add("rayOffset", &PourEffect::rayOffset);
    fields.Add("markScale", &PourEffect::markScale);
    fields.Add("markMesh", &PourEffect::markMesh);
    fields.Add("markMaterial", &PourEffect::markMaterial);
    fields.Add("particles", &PourEffect::particles);
    fields.Add("transfer", &PourEffect::transfer);
    fields.Add("fadeRate", &PourEffect::fadeRate);
    fields.Add("emissionRate", &PourEffect::emissionRate);
}

SITEWORK_MACHINE_PART(PourEffect);

} // namespace sitework
