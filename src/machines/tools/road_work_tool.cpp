// The working end of a machine that builds a road surface: a paver's screed, a milling drum, a spreader's bar.
#include "machines/tools/road_work_tool.h"

#include "audio/core/audio_manager.h"
#include "audio/machine/machine_sound_link.h"
#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/work/work_area_mesh.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/save/flag_state_record.h"
#include "machines/tools/material_dump.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

// Each frame runs from the player's button through the nozzle rays to the ground: CastNozzles
// looks for a prepared work area below, WorkFoundArea changes the vertices inside the nozzle
// outline and takes their volume from `materialSource`, and RunEffects lets timers trail the
// result. `working` is the switch that the button, reversing, low material, stowing and saves all
// act on. The tool is also the source of its own `materialEmitter`, for the fill collected while
// spreading. OnInitialize has to run before the first cast, because it sizes the arrays kept per
// nozzle.
RoadWorkTool::RoadWorkTool() : soundLink(std::make_unique<MachineSoundLink>()) {}

RoadWorkTool::~RoadWorkTool() = default;

void RoadWorkTool::OnInitialize() {
    // This also replaces a store the emitter may have found in its own set-up, so it does not
    // matter which of the two is set up first.
    if (materialEmitter) {
        materialEmitter->SetSource(this);
    }
    // An object without a container leaves the source null, and the tool then works without using
    // up material.
    materialSource = nullptr;
    if (materialSourceObject) {
        if (const Ref<IMaterialContainer> found = materialSourceObject->GetComponent<IMaterialContainer>()) {
            materialSource = found.Get();
        }
    }
    // These arrays run parallel to `nozzlePoints` and are indexed unchecked, so points added after
    // set-up would run past their ends.
    const std::size_t count = nozzlePoints.size();
    nozzleWorld.assign(count, Vector3{});
    nozzleHits.assign(count, false);
    polygon.assign(count, Vector2{});
    lastHits.assign(count, Ref<Collider>{});
    RefreshStowObjects();
}

bool RoadWorkTool::IsPlayersMachine() const {
    return IMachineFleet::GetCurrentMachine().Get() == &GetMachine();
}

void RoadWorkTool::OnMachineUpdate() {
    if (IsPlayersMachine() && Input::GetButtonDown(kToggleButton)) {
        ToggleWorking(false);
    }
    UpdateWork();
}

// Without a source the answer is false, so such a tool does not stop for want of material.
bool RoadWorkTool::SourceIsLow() const {
    return materialSource && materialSource->GetVolume() < minimumMaterial;
}

// ---- The work ------------------------------------------------------------------------------------------------------

void RoadWorkTool::UpdateWork() {
    FollowSourceVolume();
    // Cleared first and raised again by the work, so a frame without work lets the sound fade.
    soundTarget = 0;
    soundLink->input2 = 0;

    const Ref<IMachineVehicle> vehicle = GetMachine().GetVehicle();
    // Checked before WorkStep, so a machine found reversing does no work in this frame.
    if (working && !allowReverse && vehicle && vehicle->IsReversing()) {
        ToggleWorking(false);
        PopupManager::ShowToastById(text::kRoadWorkReversing, 0, true, kNoticeSeconds, 0);
    }

    bool changed = false;
    if (working) {
        changed = WorkStep();
    }
    // WorkStep sets the timer to 1 on a change and frames without one run it down, so the
    // particles outlast the last change by about a second.
    if (!working || !changed) {
        particleTimer -= Time::DeltaTime();
    }
    RunEffects();
}

// The curve takes the volume itself, not a share. At exactly `minimumMaterial` the parts get
// target 0, although SourceIsLow does not yet count that as low.
void RoadWorkTool::FollowSourceVolume() {
    const bool hasMaterial = materialSource && materialSource->GetVolume() > minimumMaterial;
    const float target =
        hasMaterial ? Mathf::Clamp01(fillCurve.Evaluate(static_cast<float>(materialSource->GetVolume()))) : 0.0f;
    for (const Ref<JointedMachinePart>& part : curveParts) {
        if (part) {
            part->SetNormalizedTarget(nullptr, target);
        }
    }
}

bool RoadWorkTool::WorkStep() {
    // The machine's limit goes whenever it leaves play or comes back into it; the work keeps it while it runs.
    if (GetMachine().GetSpeedLimit() != workSpeedLimit) {
        GetMachine().SetSpeedLimit(workSpeedLimit);
    }
    if (SourceIsLow()) {
        // Switched off, but this frame's work still runs to its end.
        ToggleWorking(false);
    }
    soundTarget = 1;
    if (rotatingPart) {
        rotatingPart->Rotate(Vector3{1, 0, 0}, kRotationSpeed * Time::DeltaTime());
    }
    CastNozzles();
    // With no prepared area below, the frame still counts as changed unless `changesOnly` is set,
    // which keeps the particles running.
    const bool changed = areaReady ? WorkFoundArea() : !changesOnly;
    if (changed) {
        particleTimer = 1;
        AudioManager::MarkActivity();
    }
    return changed;
}

void RoadWorkTool::CastNozzles() {
    // Forgotten each frame, so an area the tool has left is not worked on.
    areaReady = false;
    foundArea = nullptr;
    const Transform& tool = GetTransform();
    for (std::size_t i = 0; i < nozzlePoints.size(); ++i) {
        // The blend slides the point out from the tool's own position: a nozzle 2 m to the side
        // casts from 1 m at a blend of 0.5.
        nozzleWorld[i] = Vector3::Lerp(tool.Position(), tool.TransformPoint(nozzlePoints[i]), nozzleBlend);
        const Ray ray{nozzleWorld[i], Vector3::Down()};
        std::optional<RaycastHit> hit;
        // The collider met last time is tried first: along a road it is nearly always the same one.
        if (lastHits[i]) {
            hit = lastHits[i]->Raycast(ray, kRayLength);
        }
        // The scene is asked just when the remembered collider is missed; a hit on that one stands
        // without regard to `groundMask` or to other colliders.
        if (!hit) {
            hit = Physics::Raycast(ray, kRayLength, QueryFilter(groundMask));
        }
        nozzleHits[i] = hit.has_value();
        lastHits[i] = hit ? hit->collider : Ref<Collider>{};
        // The search ends at the first prepared area. An unprepared one leaves `areaReady` false,
        // so a later nozzle may still find another.
        if (hit && hit->collider && !areaReady) {
            FindArea(static_cast<int>(i), *hit->collider);
        }
    }
}

bool RoadWorkTool::WorkFoundArea() {
    // The outline is the nozzles seen from above, in the order of `nozzlePoints`, so that order
    // decides its shape.
    for (std::size_t i = 0; i < nozzleWorld.size(); ++i) {
        polygon[i] = Vector2{nozzleWorld[i].x, nozzleWorld[i].z};
    }
    // Counted down locally and written back once after the loop. With 0.25 per vertex and 0.6 in
    // the source, two vertices are worked, 0.1 is left and the third is skipped.
    double fill = materialSource ? materialSource->GetVolume() : 0.0;
    areaVolumePerVertex = foundArea->GetVolumePerVertex();
    foundVertices.clear();
    foundArea->GetVertexTree().QueryArea(polygon, foundVertices);
    bool changed = !changesOnly;
    for (const int vertex : foundVertices) {
        if (materialSource && areaVolumePerVertex > fill) {
            // Too little left for this vertex: skipped, and with a refill the rest of the frame goes on.
            if (refillWhenShort) {
                fill = 1.0;
            }
            continue;
        }
        // A vertex that does not take the state costs no material and counts as no change.
        if (!foundArea->SetVertexState(vertex, targetState)) {
            continue;
        }
        Collect();
        soundLink->input2 = 1;
        changed = true;
        if (materialSource) {
            fill -= areaVolumePerVertex;
        }
    }
    if (materialSource) {
        materialSource->SetVolume(fill);
    }
    return changed;
}

void RoadWorkTool::RunEffects() {
    if (particles) {
        if (particleTimer > 0) {
            if (!particles->IsPlaying()) {
                particles->Play();
            }
        } else {
            StopParticles();
        }
    }
    if (materialEmitter) {
        // Waiting fill holds the timer at 1, so the emitter stays on for about a second after the
        // last of it and short gaps do not switch it.
        if (collectedFill > 0) {
            emitterTimer = 1;
        } else {
            emitterTimer -= Time::DeltaTime();
        }
        SetEmitting(emitterTimer > 0);
    }
}

void RoadWorkTool::FindArea(int /*nozzle*/, Collider& collider) {
    const Ref<WorkAreaMesh> area = collider.GetComponent<WorkAreaMesh>();
    if (!area) {
        return;
    }
    foundArea = area;
    areaReady = area->IsPrepared();
}

// Other target states collect nothing. Fill above the capacity is dropped: with a capacity of 2,
// 1.9 plus 0.25 gives 2. The capacity may not be negative, since std::clamp needs ordered bounds.
void RoadWorkTool::Collect() {
    if (targetState == kSpread) {
        collectedFill = std::clamp(collectedFill + areaVolumePerVertex, 0.0f, fillCapacity);
    }
}

void RoadWorkTool::UpdateSound() {
    // The step is sized by the fixed delta time, so this has to be called once per fixed step; per
    // frame, the fade would depend on the frame rate.
    soundLink->input1 = Mathf::MoveTowards(soundLink->input1, soundTarget, kSoundEase * Time::FixedDeltaTime());
    soundLink->Update();
}

// ---- Switching -----------------------------------------------------------------------------------------------------

void RoadWorkTool::ToggleWorking(bool keepToggleParts) {
    working = !working;
    if (!working) {
        GetMachine().SetSpeedLimit(0);
        // The emitter runs on for `kStopDelay`, while the particles stop at once.
        if (materialEmitter) {
            StartStopSequence();
        }
        StopParticles();
    } else {
        GetMachine().SetSpeedLimit(workSpeedLimit);
    }
    if (!keepToggleParts) {
        for (const Ref<JointedMachinePart>& part : toggleParts) {
            if (part) {
                part->SetToggleState(working ? 0 : 1, nullptr, false);
            }
        }
    }
    // A low source decides the text of any switch-off, including one the player makes.
    const TextId notice = working ? text::kRoadWorkOn : SourceIsLow() ? text::kRoadWorkNoMaterial : text::kRoadWorkOff;
    PopupManager::ShowToastById(notice, 0, true, kNoticeSeconds, 0);
}

void RoadWorkTool::StopParticles() {
    if (particles && particles->IsPlaying()) {
        particles->Stop();
    }
}

void RoadWorkTool::SetEmitting(bool emitting) {
    // `emitterOn` is the last request, not the emitter's own state. RunEffects asks every frame,
    // and a repeated SetActive would push the emitter's start delay ahead each time, so it would
    // not begin to pour.
    if (!materialEmitter || emitting == emitterOn) {
        return;
    }
    emitterOn = emitting;
    materialEmitter->SetActive(emitting);
}

void RoadWorkTool::StartStopSequence() {
    StartCoroutine(StopSequence());
}

Routine RoadWorkTool::StopSequence() {
    co_await Seconds(kStopDelay);
    // Tested again because the emitter may be gone after the wait. The collected fill goes too:
    // above 0 it would hold the timer up and RunEffects would switch the emitter back on.
    if (materialEmitter) {
        SetEmitting(false);
        collectedFill = 0;
    }
}

void RoadWorkTool::OnMachineStateChanged(int oldState, int newState) {
    if (oldState == Machine::kIdle && targetState == kMilled) {
        const Ref<ILocationMissions> missions = MachineServices::Get().missions;
        if (missions && missions->IsMissionLoaded() && missions->WatchesRoadSurface()) {
            PopupManager::ShowToastById(text::kRoadWorkMillingHint, kMissionHintId, true, kMissionHintSeconds, 0);
        }
    }
    // Going idle winds down the effects but leaves `working` as it is, so the switch outlasts the
    // pause.
    if (newState == Machine::kIdle) {
        if (materialEmitter) {
            StartStopSequence();
        }
        StopParticles();
    }
}

void RoadWorkTool::OnDisable() {
    // The toggle parts stay where they stand, and a tool disabled before its set-up skips the
    // switch.
    if (working && IsInitialized()) {
        ToggleWorking(true);
    }
    RefreshStowObjects();
}

void RoadWorkTool::WriteSaveState() {
    auto record = std::make_shared<FlagStateRecord>();
    saveState = record;
    MachineComponent::WriteSaveState();
    record->flag = working;
}

void RoadWorkTool::ReadSaveState() {
    MachineComponent::ReadSaveState();
    // Switched on again as it was saved, without the notice of a switch the player made before: the toggle parts
    // come back where their own saved positions put them, and the work puts the machine's limit back once it is in
    // play. A save from before the tool kept its switch holds a plain record, and the tool comes back off.
    const auto* record = dynamic_cast<const FlagStateRecord*>(saveState.get());
    if (record && record->flag) {
        working = true;
    }
    // `stowObjects` pairs with `stowParts` by index; nothing is shown here while a part is still
    // in or moving.
    if (IsStowReady()) {
        for (std::size_t i = 0; i < stowParts.size(); ++i) {
            ShowStowObject(static_cast<int>(i));
        }
    }
}

// ---- Stowing -------------------------------------------------------------------------------------------------------

bool RoadWorkTool::IsStowReady() const {
    // A missing part counts as ready and so does an empty list, so a tool without stow parts is
    // ready at any time.
    return std::all_of(stowParts.begin(), stowParts.end(), [](const Ref<JointedMachinePart>& part) {
        return !part || (part->GetPosition() >= kStowReadyPosition && !part->IsMoving());
    });
}

std::int32_t RoadWorkTool::GetToolKind() const {
    switch (targetState) {
    case kMilled: return kMilling;
    case kSpread: return kSpreading;
    default: return kPaving;
    }
}

void RoadWorkTool::ToggleStow() {
    // Read once before the parts start, because the first moving part would turn the answer false
    // for the rest of the loop.
    const bool ready = IsStowReady();
    if (ready) {
        ShowStowObject(-1);
    }
    for (std::size_t i = 0; i < stowParts.size(); ++i) {
        if (!stowParts[i]) {
            continue;
        }
        if (ready) {
            stowParts[i]->ToggleBetweenPositions(nullptr, false);
        } else {
            // The callback may run after the tool is gone, so it holds a Ref it can test instead
            // of a bare `this`.
            const Ref<RoadWorkTool> self(this);
            const int index = static_cast<int>(i);
            stowParts[i]->ToggleBetweenPositions(
                [self, index] {
                    if (self) {
                        self->ShowStowObject(index);
                    }
                },
                false);
        }
    }
    // Work ends whichever way the parts go, and the toggle parts are switched along with it.
    if (working) {
        ToggleWorking(false);
    }
}

// A negative index hides all objects. An index past the list or an empty entry is ignored, so
// there may be fewer objects than parts.
void RoadWorkTool::ShowStowObject(int index) {
    if (index < 0) {
        for (const Ref<GameObject>& object : stowObjects) {
            if (object) {
                object->SetActive(false);
            }
        }
        return;
    }
    if (static_cast<std::size_t>(index) < stowObjects.size() && stowObjects[static_cast<std::size_t>(index)]) {
        stowObjects[static_cast<std::size_t>(index)]->SetActive(true);
    }
}

void RoadWorkTool::RefreshStowObjects() {
    const bool ready = IsStowReady();
    for (const Ref<GameObject>& object : stowObjects) {
        if (object) {
            object->SetActive(ready);
        }
    }
}

void RoadWorkTool::Refill() {
    if (materialSource) {
        // A volume of 1, not a full share; WorkFoundArea uses the same amount when it refills a
        // short source.
        materialSource->SetVolume(1);
    }
}

void RoadWorkTool::SetFillRatio(float /*ratio*/) {
    // Throws for any value, so code that handles containers in general has to set the volume
    // instead.
    throw std::logic_error("A road work tool's collected fill cannot be set by share");
}

float RoadWorkTool::GetVolumeUnit() const {
    return GroundTileTable::kCellSize;
}

void RoadWorkTool::DescribeFields(FieldTable<RoadWorkTool>& fields) {
    // The arrays kept per nozzle are not listed, since OnInitialize rebuilds them from
    // `nozzlePoints`.
    fields.Inherit<MachineComponent>();
    fields.Add("targetState", &RoadWorkTool::targetState);
    fields.Add("groundMask", &RoadWorkTool::groundMask);
    fields.Add("nozzlePoints", &RoadWorkTool::nozzlePoints);
    fields.Add("materialEmitter", &RoadWorkTool::materialEmitter);
    fields.Add("materialSourceObject", &RoadWorkTool::materialSourceObject);
    fields.Add("minimumMaterial", &RoadWorkTool::minimumMaterial);
    fields.Add("nozzleBlend", &RoadWorkTool::nozzleBlend);
    fields.Add("refillWhenShort", &RoadWorkTool::refillWhenShort);
    fields.Add("allowReverse", &RoadWorkTool::allowReverse);
    fields.Add("workSpeedLimit", &RoadWorkTool::workSpeedLimit);
    fields.Add("toggleParts", &RoadWorkTool::toggleParts);
    fields.Add("particles", &RoadWorkTool::particles);
    fields.Add("changesOnly", &RoadWorkTool::changesOnly);
    fields.Add("rotatingPart", &RoadWorkTool::rotatingPart);
    fields.Add("stowParts", &RoadWorkTool::stowParts);
    fields.Add("stowObjects", &RoadWorkTool::stowObjects);
    fields.Add("curveParts", &RoadWorkTool::curveParts);
    fields.Add("fillCurve", &RoadWorkTool::fillCurve);
    fields.Add("fillCapacity", &RoadWorkTool::fillCapacity);
    // Left out, the tool keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &RoadWorkTool::soundLink);
}

SITEWORK_MACHINE_PART(RoadWorkTool);

} // namespace sitework
