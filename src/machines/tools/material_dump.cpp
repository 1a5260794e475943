// The outlet or spreader of a machine that lets its load out through particle emitters: each particle that lands hands
// its share to what it hit, a fill patch (which rises), a tank (which fills) or a place that buys material, and the
// same amount leaves the machine's store.
#include "machines/tools/material_dump.h"

#include "audio/core/audio_manager.h"
#include "audio/machine/machine_sound_link.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer_config.h"
#include "ground/patches/deformable_ground.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/i_material_container.h"
#include "machines/core/i_material_deposit.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/pour_effect.h"
#include "machines/parts/swing_flap.h"
#include "machines/parts/switch_group.h"
#include "machines/tools/dump_state.h"
#include "machines/visual/texture_scroller.h"
#include "texts/digging.h"
#include "ui/popups/popup_data.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cmath>

namespace sitework {

// Switching and pouring are two steps: SetActive records the switch and a start time, and
// OnMachineUpdate starts or ends the emission once that delay has run. Each update probes the
// ground first, because the later checks read `targetValid` and `probeOrigin`. Landed particles
// come back through OnParticleCollision, which picks one kind of receiver and lets a Deliver
// method move volume out of `source`. A switch target chosen in OnInitialize moves the whole part
// between two outlets.
bool DispenseRequirement::IsMet() const {
    return part && part->GetPosition() > threshold;
}

void DispenseRequirement::DescribeFields(FieldTable<DispenseRequirement>& fields) {
    fields.Add("part", &DispenseRequirement::part);
    fields.Add("threshold", &DispenseRequirement::threshold);
}

MaterialDump::MaterialDump() : sound(std::make_unique<MachineSoundLink>()) {}
MaterialDump::~MaterialDump() = default;

void MaterialDump::OnInitialize() {
    if (!source) {
        // Left unbound, the outlet lets out the machine's own store: its load bed, tank or hopper.
        if (const Ref<IMaterialContainer> store =
                GetMachine().GetGameObject().GetComponentInChildren<IMaterialContainer>()) {
            SetSource(store.Get());
        }
    }
    // The switch part is read once here, so it has to be set before set-up. An empty or invalid
    // group leaves the single part in charge.
    if (switchPart) {
        switchTarget = switchPart;
    }
    if (switchGroup && !switchGroup->objects.empty() && switchGroup->Validate()) {
        switchTarget = switchGroup.Get();
    }
    if (switchTarget) {
        if (!outlet0 || !outlet1) {
            Log::Error(*this, "A switchable outlet misses one of its two places");
        }
        // Starts at outlet 0 to agree with `lastSwitchState`, which begins at 0. If the target
        // already stands at 1, the first update sees the difference and moves the part.
        if (outlet0) {
            Reparent(*outlet0);
        }
    }
    // Pouring is governed by the emission flag alone: SetEmission flips it, while
    // SetEnabledInState plays and stops the systems.
    if (mainEmitter) {
        mainEmitter->collision.enabled = true;
        mainEmitter->collision.collidesWith = 1 << kPatchLayer;
        mainEmitter->emission.enabled = false;
    }
    if (secondEmitter) {
        secondEmitter->collision.enabled = true;
        if (PhysicsLayerConfig::Instance()) {
            secondEmitter->collision.collidesWith =
                static_cast<int>(PhysicsLayerConfig::GetParticleCollisionMask().bits);
        }
        secondEmitter->emission.enabled = false;
    }
}

void MaterialDump::Reparent(Transform& outlet) {
    GetTransform().SetParent(&outlet, false);
    GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
}

// Null is accepted and leaves the outlet without material; the stream then keeps the holder it was
// bound to before.
void MaterialDump::SetSource(IMaterialContainer* holder) {
    source = holder;
    if (stream && holder) {
        stream->BindSource(*holder);
    }
    if (scroller) {
        scroller->SetScrollSpeed(SourceHasMaterial() ? -idleScrollSpeed : 0.0f);
    }
}

bool MaterialDump::SourceHasMaterial() const {
    return source && source->GetFillRatio() > 0;
}

// Answers from the last Probe, so it is no fresher than the last update. Inside a job site any
// ground will do; without a locations service a valid target is needed.
bool MaterialDump::CanDispenseHere() const {
    if (targetValid) {
        return true;
    }
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    return locations && locations->IsInJobSite(probeOrigin);
}

void MaterialDump::SetEmission(bool on) {
    for (ParticleSystem* emitter : {mainEmitter.Get(), secondEmitter.Get()}) {
        if (emitter && emitter->emission.enabled != on) {
            emitter->emission.enabled = on;
        }
    }
    if (stream) {
        stream->SetPouring(on, false);
    }
}

// The lifetimes pair with the emitters by index, and an emitter past the end of the list keeps its
// own. They are set while switched off too, so the next start uses the right ones.
void MaterialDump::ApplyEffectEmitters(bool on, bool state1) {
    const std::vector<float>& lifetimes = state1 ? lifetimesState1 : lifetimesState0;
    for (std::size_t i = 0; i < effectEmitters.size(); ++i) {
        ParticleSystem* emitter = effectEmitters[i].Get();
        if (!emitter) {
            continue;
        }
        if (on && !emitter->IsPlaying()) {
            emitter->Play();
        } else if (!on && emitter->IsPlaying()) {
            emitter->Stop();
        }
        if (i < lifetimes.size()) {
            emitter->main.startLifetime = lifetimes[i];
        }
    }
}

void MaterialDump::SetActive(bool on) {
    if (on) {
        // A refusal returns before anything changes. Once met, the requirements stay met until the
        // machine enters state 2, so arms that move back in meanwhile do not block a restart.
        const bool allMet = std::all_of(requirements.begin(), requirements.end(),
                                        [](const DispenseRequirement& requirement) { return requirement.IsMet(); });
        if (allMet) {
            requirementsMet = true;
        } else if (!requirementsMet) {
            PopupManager::ShowToastById(text::kDumpPartsNotOut, 0, true, kRequirementNoticeSeconds, 0);
            return;
        }
    }
    active = on;
    // Switching off sets the delay as well. With the default of 0.5 s, a switch at 10.0 takes
    // effect in the first frame past 10.5.
    switchTime = Time::Now() + startDelay;
    if (active) {
        // A start without material goes on as a switch-off instead of returning, so the flap and
        // the effect emitters below are still brought to the off state.
        if (SourceHasMaterial()) {
            fullNoticePending = true;
        } else {
            PopupManager::ShowToastById(text::kDumpEmpty, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
            active = false;
        }
    }
    // With a flap, switching off cuts the emission at once and the flap is locked after the delay.
    // Without one, the emission itself runs on until the delay is over.
    if (flap) {
        if (active) {
            flap->SetLocked(false, false, false);
        } else {
            SetEmission(false);
        }
    }
    ApplyEffectEmitters(active, lastSwitchState == 1);
}

void MaterialDump::Toggle() {
    // The place matters for switching on alone; switching off works anywhere.
    if (!active && !CanDispenseHere()) {
        PopupManager::ShowToastById(text::kDumpNotHere, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
        return;
    }
    SetActive(!active);
}

void MaterialDump::Probe() {
    probeOrigin = nozzle ? nozzle->Position() : GetTransform().Position();
    // A missing outlet, or a switch state other than 0 and 1, keeps the origin chosen above.
    if (switchTarget) {
        const int state = switchTarget->GetSwitchState();
        if (state == 0 && outlet0) {
            probeOrigin = outlet0->Position();
        } else if (state == 1 && outlet1) {
            probeOrigin = outlet1->Position();
        }
    }
    LayerMask mask = PhysicsLayerConfig::GetBaseMaskOrDefault();
    for (const int layer : kUnprobedLayers) {
        mask.bits &= ~(1u << layer);
    }
    // Solid colliders only: the tap box of the place that the machine stands in is no ground to pour onto.
    const std::optional<RaycastHit> hit =
        Physics::Raycast(Ray(probeOrigin, Vector3::Down()), kProbeLength, QueryFilter::Solid(mask));
    // Cleared before the hit is examined, so a ray that meets nothing does not keep the target of
    // an earlier frame.
    targetValid = false;
    if (hit && hit->collider) {
        const GameObject& object = hit->collider->GetGameObject();
        targetValid = object.GetComponentInParent<DeformableGround>() || object.GetComponentInParent<FillContainer>() ||
                      object.GetComponentInParent<IMaterialDeposit>();
        // The marker shows where the ray landed even if nothing there can take material.
        if (showMarker && (!markerOnlyWhenActive || active) && markerMesh && markerMaterial) {
            Graphics::DrawMesh(markerMesh,
                               Matrix4x4::TRS(hit->point + Vector3{0, kMarkerLift, 0}, Quaternion::Identity(),
                                              Vector3::One() * markerScale),
                               markerMaterial);
        }
    }
}

void MaterialDump::OnMachineUpdate() {
    const float now = Time::Now();
    const float dt = Time::DeltaTime();
    Probe();
    if (active) {
        if (now > switchTime) {
            // Each frame with material resets the timer, so it takes an unbroken gap of
            // `emptyStopTime` to stop; a store refilled within that second carries on by itself.
            if (SourceHasMaterial()) {
                emptyTimer = 0;
                // 0.95 is the cosine of about 18 degrees, the widest tilt from straight down at
                // which pouring starts. A flap that swings back past it does not end emission
                // already running.
                const bool flapOpen =
                    !flap || Vector3::Dot(flap->GetTransform().Forward(), Vector3::Down()) >= kFlapOpenDot;
                if (flapOpen) {
                    SetEmission(true);
                }
            } else {
                emptyTimer += dt;
                if (emptyTimer >= emptyStopTime) {
                    PopupManager::ShowToastById(text::kDumpEmpty, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
                    SetActive(false);
                }
            }
        }
        // The switch is tested again because the empty source may have turned it off just above,
        // and a second notice would follow.
        if (active && !CanDispenseHere()) {
            PopupManager::ShowToastById(text::kDumpNotHere, PopupData::kPlayNoticeId, true, kNoticeSeconds, 0);
            SetActive(false);
        }
        soundTarget = 1;
    }
    // A switch-off above has moved `switchTime` ahead, so with a positive delay this waits for a
    // later frame. From then on it repeats every update while the outlet is off.
    if (!active && now > switchTime) {
        if (flap) {
            flap->SetLocked(true, false, false);
        } else {
            SetEmission(false);
        }
        soundTarget = 0;
    }
    // Both speeds are negated: with the defaults of 0.5 and -1 the scroller gets 1 while active,
    // -0.5 while idle with a load and 0 while idle and empty.
    if (scroller) {
        scroller->SetScrollSpeed(active ? -activeScrollSpeed : SourceHasMaterial() ? -idleScrollSpeed : 0.0f);
    }
    if (switchTarget) {
        const int state = switchTarget->GetSwitchState();
        if (state != lastSwitchState) {
            // A state other than 1 uses outlet 0. The state is recorded even if the outlet is
            // missing, so a move is tried once per change.
            Transform* outlet = state == 1 ? outlet1.Get() : outlet0.Get();
            if (outlet) {
                Reparent(*outlet);
            }
            ApplyEffectEmitters(active, state == 1);
            lastSwitchState = state;
        }
    }
    sound->input2 = 0;
    // Closes the fraction dt of the remaining gap: at 0.02 s a frame, 0 goes to 0.02 and then to
    // 0.0396. The cap at 1 keeps a long frame from overshooting.
    sound->input1 = std::lerp(sound->input1, soundTarget, std::min(dt, 1.0f));
    sound->Update();
}

// Playing the emitters lets nothing out by itself, as their emission flags still decide. With
// `keepStateWhenDisabled`, a disabled state leaves the switch and the emitters alone.
void MaterialDump::SetEnabledInState(bool enabled) {
    if (enabled) {
        for (ParticleSystem* emitter : {mainEmitter.Get(), secondEmitter.Get()}) {
            if (emitter) {
                emitter->Play();
            }
        }
        return;
    }
    if (!keepStateWhenDisabled) {
        SetActive(false);
        for (ParticleSystem* emitter : {mainEmitter.Get(), secondEmitter.Get()}) {
            if (emitter) {
                emitter->Stop();
            }
        }
    }
}

void MaterialDump::OnMachineStateChanged(int /*oldState*/, int newState) {
    SetEnabledInState(IsEnabledInMachineState());
    // The next switch-on has to find the arms out again. An outlet that is still on keeps pouring,
    // since the requirements are read in SetActive and not in the update.
    if (newState == 2) {
        requirementsMet = false;
        ApplyEffectEmitters(active, lastSwitchState == 1);
    }
}

void MaterialDump::OnMachineDestroyed() {
    if (active) {
        SetActive(false);
    }
    // The target equals the group just when the group passed validation at set-up; a group in its
    // second position is then put back into its first.
    if (switchGroup && switchTarget == switchGroup.Get() && switchGroup->state) {
        switchGroup->Toggle();
    }
}

void MaterialDump::HitSound(const Vector3& point) {
    sound->input2 = 1;
    sound->SetEventPosition(point.x, point.y, point.z);
    AudioManager::MarkActivity();
}

// Turns volume into height over one vertex's area, and the height really added back into volume.
// With 0.01 per hit and an area of 0.25 the patch is asked for 0.04; if it adds 0.03, the source
// loses 0.0075.
double MaterialDump::DeliverToPatch(DeformableGround& patch, const Vector3& point) {
    const float areaPerVertex = patch.GetAreaPerVertex();
    if (!SourceHasMaterial() || areaPerVertex <= 0) {
        return 0;
    }
    // Never more height than the source's load covers.
    const double load = source->GetVolume();
    const float amount = static_cast<float>(std::min<double>(amountPerHit, load)) / areaPerVertex;
    const float added = patch.ApplyAt(point, amount);
    const double taken = std::min<double>(load, static_cast<double>(added) * areaPerVertex);
    source->SetVolume(load - taken);
    return taken;
}

// The level is read back after it is set, so the source pays for what the tank kept. With a
// capacity of 2, half full, a share of 3 * 0.01 asks for 1.03 / 2 = 0.515.
double MaterialDump::DeliverToTank(FillContainer& tank) {
    const float maximum = tank.GetCapacity();
    if (!SourceHasMaterial() || maximum <= 0 || tank.GetNormalizedValue() >= 1.0f) {
        return 0;
    }
    const double load = source->GetVolume();
    const float before = maximum * tank.GetNormalizedValue();
    const float share = static_cast<float>(std::min<double>(kTankShare * amountPerHit, load));
    tank.SetFillLevel((before + share) / maximum);
    const double taken = std::min<double>(load, maximum * tank.GetNormalizedValue() - before);
    source->SetVolume(load - taken);
    return taken;
}

// A deposit that has no material yet takes any kind, while load state 0 is refused. The amount is
// the difference in the source's volume, so the deposit gets exactly what left the store.
double MaterialDump::DeliverToDeposit(IMaterialDeposit& deposit) {
    const int material = source ? source->GetLoadState() : 0;
    if (deposit.GetMaterialType() != IMaterialDeposit::kNoMaterial && deposit.GetMaterialType() != material) {
        return 0;
    }
    if (!SourceHasMaterial() || material == 0) {
        return 0;
    }
    const double before = source->GetVolume();
    source->SetVolume(before - std::min<double>(kDepositShare * amountPerHit, before));
    const double taken = before - source->GetVolume();
    // The deposit learns the source's own material, so that the next share of it is taken too.
    deposit.AddMaterial(static_cast<std::uint8_t>(material), static_cast<float>(taken));
    return taken;
}

void MaterialDump::OnParticleCollision(GameObject& other) {
    if (!mainEmitter || (other.Layer() != kPatchLayer && other.Layer() != kReceiverLayer)) {
        return;
    }
    const int count = mainEmitter->GetCollisionEvents(other, collisionEvents);
    // One kind of receiver is served per call, in the order patch, tank, deposit, looked up on the
    // hit object and its parents. The contacts come from the main emitter; those of the second are
    // not read.
    if (const Ref<DeformableGround> patch = other.GetComponentInParent<DeformableGround>()) {
        for (int i = 0; i < count; ++i) {
            const Vector3& point = collisionEvents[static_cast<std::size_t>(i)].intersection;
            if (SourceHasMaterial() && DeliverToPatch(*patch, point) > 0) {
                HitSound(point);
            }
        }
        return;
    }
    if (const Ref<FillContainer> tank = other.GetComponentInParent<FillContainer>()) {
        for (int i = 0; i < count; ++i) {
            // The source can run dry within one batch of contacts; switching off here does not
            // wait for `emptyStopTime`.
            if (!SourceHasMaterial()) {
                SetActive(false);
                continue;
            }
            DeliverToTank(*tank);
            // SetActive rearms the flag on a successful start, so the full tank is announced once
            // per switch-on.
            if (tank->GetNormalizedValue() >= 1.0f && fullNoticePending) {
                if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
                    hud->ShowWorldIndicator(*tank, tank->GetTransform());
                }
                fullNoticePending = false;
            }
            HitSound(collisionEvents[static_cast<std::size_t>(i)].intersection);
        }
        return;
    }
    if (const Ref<IMaterialDeposit> deposit = other.GetComponentInParent<IMaterialDeposit>(); deposit && count > 0) {
        for (int i = 0; i < count; ++i) {
            if (DeliverToDeposit(*deposit) > 0) {
                HitSound(collisionEvents[static_cast<std::size_t>(i)].intersection);
            }
        }
    }
}

void MaterialDump::WriteSaveState() {
    auto state = std::make_shared<DumpState>();
    // Put in place before the base class writes, so the base finds this record type in
    // `saveState`.
    saveState = state;
    MachineComponent::WriteSaveState();
    state->active = active;
    state->requirementsMet = requirementsMet;
    state->switchState = switchTarget ? switchTarget->GetSwitchState() : 0;
}

void MaterialDump::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const DumpState*>(saveState.get());
    if (!state) {
        return;
    }
    // Restored before SetActive, which could otherwise refuse an outlet saved while pouring
    // because its arms are not yet back in place.
    requirementsMet = state->requirementsMet;
    // Just the group is moved back here, not a single switch part. The outlet follows in the next
    // update, which compares the state with `lastSwitchState`.
    if (switchGroup && switchTarget == switchGroup.Get() && !switchGroup->state && state->switchState == 1) {
        switchGroup->Toggle();
    }
    SetActive(state->active);
}

void MaterialDump::DescribeFields(FieldTable<MaterialDump>& fields) {
    // The source and the switch part are not in the table, as code sets them; the switch itself
    // travels in the save record.
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("sound", &MaterialDump::sound);
    fields.Add("mainEmitter", &MaterialDump::mainEmitter);
    fields.Add("secondEmitter", &MaterialDump::secondEmitter);
    fields.Add("stream", &MaterialDump::stream);
    fields.Add("effectEmitters", &MaterialDump::effectEmitters);
    fields.Add("lifetimesState0", &MaterialDump::lifetimesState0);
    fields.Add("lifetimesState1", &MaterialDump::lifetimesState1);
    fields.Add("flap", &MaterialDump::flap);
    fields.Add("scroller", &MaterialDump::scroller);
    fields.Add("idleScrollSpeed", &MaterialDump::idleScrollSpeed);
    fields.Add("activeScrollSpeed", &MaterialDump::activeScrollSpeed);
    fields.Add("keepStateWhenDisabled", &MaterialDump::keepStateWhenDisabled);
    fields.Add("requirements", &MaterialDump::requirements);
    fields.Add("nozzle", &MaterialDump::nozzle);
    fields.Add("amountPerHit", &MaterialDump::amountPerHit);
    fields.Add("startDelay", &MaterialDump::startDelay);
    fields.Add("markerScale", &MaterialDump::markerScale);
    fields.Add("showMarker", &MaterialDump::showMarker);
    fields.Add("markerOnlyWhenActive", &MaterialDump::markerOnlyWhenActive);
    fields.Add("emptyStopTime", &MaterialDump::emptyStopTime);
    fields.Add("switchGroup", &MaterialDump::switchGroup);
    fields.Add("outlet0", &MaterialDump::outlet0);
    fields.Add("outlet1", &MaterialDump::outlet1);
    fields.Add("markerMesh", &MaterialDump::markerMesh);
    fields.Add("markerMaterial", &MaterialDump::markerMaterial);
}

SITEWORK_MACHINE_PART(MaterialDump);

} // namespace sitework
