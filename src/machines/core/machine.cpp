// The behaviour on the root of every machine: it sets the machine up from its prefab and its fleet record, ticks its
// parts, and hands each concern on to the class that keeps it.
#include "machines/core/machine.h"

#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_cruise_control.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/i_material_container.h"
#include "machines/core/i_start_sequencer.h"
#include "machines/core/machine_component.h"
#include "machines/core/machine_saving.h"
#include "machines/core/machine_services.h"

namespace sitework {

namespace {
// The controlled machine's body height, for the shaders that fade what lies above it.
const PropertyId kMachineHeightProperty("machineHeight");
} // namespace

// The quoted names are the keys under which prefabs store these values, so renaming a member is
// harmless but renaming a key is not. The key `record` fills `prefabRecord`, not the live
// `record`, which `Initialize` chooses.
void Machine::DescribeFields(FieldTable<Machine>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("hideInFleetList", &Machine::hideInFleetList);
    fields.Add("needsTag", &Machine::needsTag);
    fields.Add("checkClearance", &Machine::checkClearance);
    fields.Add("clearanceExtra", &Machine::clearanceExtra);
    fields.Add("speedThreshold", &Machine::speedThreshold);
    fields.AddFlags<MachineState>("allowedStates", &Machine::allowedStates);
    fields.Add("boundsCollider", &Machine::boundsCollider);
    fields.Add("machineKind", &Machine::machineKind);
    fields.Add("hasSupportParts", &Machine::hasSupportParts);
    fields.Add("mainPart", &Machine::mainPart);
    fields.Add("hookAnchor", &Machine::hookAnchor);
    fields.Add("parkingMarker", &Machine::parkingMarker);
    fields.Add("record", &Machine::prefabRecord);
    fields.Add("localPoints", &Machine::localPoints);
}

// ---- Set-up -------------------------------------------------------------------------------------------------------

void Machine::OnDestroy() {
    // Covers a machine that is destroyed without going through `Despawn`.
    activation.ReleaseRoutines();
}

// `Initialize` must come first, as everything after it reads the record and the parts it binds. A
// saved machine is then loaded, while a new one gets its default state as the previous state. It
// ends deactivated in both cases.
void Machine::Setup(MachineSaveState* saveRecord) {
    if (!boundsCollider) {
        Log::Warning(GetGameObject(), "The machine has no bounds collider; a default box stands in");
    }
    if (machineKind == MachineKind::None) {
        Log::Error(GetGameObject(), "The machine has no machine kind");
    }
    Initialize();
    look.CollectMaterials();
    if (saveRecord) {
        MachineSaving::Load(*this, saveRecord);
    } else {
        states.SetPrevious(GetDefaultState());
    }
    IMachineCompany& company = MachineServices::Company();
    // A type already marked as used is left alone. Otherwise it is marked with true for a preset
    // machine or one whose record is in use, and with false for the rest. Without a fleet only the
    // record's state counts.
    if (!company.IsTypeUsed(record->id)) {
        const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
        company.SetTypeUsed(record->id,
                            (fleet && fleet->IsPresetMachine(record->id)) || record->state == MachineRecord::kInUse);
    }
    Deactivate();
    look.StartEnvironmentTexture();
}

// Binds the record, then the parts and the vehicle, then the body, and only then initialises the
// parts, so that a part can already ask the machine for its record, vehicle and body. Changing
// this order would hand parts unset references.
void Machine::Initialize() {
    record = prefabRecord;
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        if (const Ref<MachineRecord> fleetRecord = fleet->GetMachineRecord(prefabRecord.id)) {
            record = fleetRecord;
        }
    }
    // The first machine to claim a record keeps it; a later one with the same id does not replace
    // it.
    if (!record->machine) {
        record->machine = this;
    }
    CollectParts();
    parts.BuildCameraPoints();
    ResolveBody();
    parts.InitializeAll();
    // Points set in the prefab are kept. Otherwise the four corners of the bounds are taken, at
    // the height of the centre. With a size of 4 by 10 in x and z and a centre at (0, 1, 0.5),
    // they are (2, 1, 5.5), (-2, 1, 5.5), (-2, 1, -4.5) and (2, 1, -4.5).
    if (localPoints.empty()) {
        Vector3 size;
        Vector3 centre;
        GetLocalBounds(false, false, size, centre);
        localPoints = {centre + Vector3{size.x / 2, 0, size.z / 2}, centre + Vector3{-size.x / 2, 0, size.z / 2},
                       centre + Vector3{-size.x / 2, 0, -size.z / 2}, centre + Vector3{size.x / 2, 0, -size.z / 2}};
    }
    coupling.EnsureCarrierHandle();
}

void Machine::CollectParts() {
    if (machineKind == MachineKind::Articulated) {
        // The front body's drivetrain drives the machine; the rear body's wheels only follow it. A trailer that rolls
        // on axles of its own has neither.
        for (const Ref<IMachineVehicle>& candidate : GetComponentsInChildren<IMachineVehicle>(true)) {
            if (!candidate->FollowsAnotherVehicle()) {
                vehicle = candidate;
                break;
            }
        }
    } else if (machineKind != MachineKind::None && machineKind != MachineKind::Fixed) {
        // Kinds `None` and `Fixed` skip this and keep `vehicle` unset, so code that uses it has to
        // test it first, as `SetFrozen` does.
        vehicle = GetComponentInChildren<IMachineVehicle>(true);
    }
    activation.SetStartSequencer(GetComponentInChildren<IStartSequencer>(true));
    parts.Collect();
    speed.SetCruiseControl(GetComponentInChildren<ICruiseControl>(true));
    parts.BuildLists(true);
}

// The body may be unset while the transform is valid: such a machine still has a place, but
// nothing to simulate.
void Machine::SetBody(Transform& transform, Ref<Rigidbody> mainBody) {
    bodyTransform = transform;
    body = mainBody;
}

// Without a main part nothing is bound, and `GetBodyTransform` goes on answering with the root's
// transform.
void Machine::SetBodyFromMainPart() {
    if (!mainPart) {
        Log::Warning(GetGameObject(), "{} has no main part", GetGameObject().Name());
        return;
    }
    SetBody(mainPart->GetTransform(), mainPart->GetComponent<Rigidbody>());
}

// Position, rotation and the HUD marker all go through here, so they agree on one transform even
// when the body has moved away from the root.
Transform& Machine::GetBodyTransform() const {
    return bodyTransform ? *bodyTransform : GetTransform();
}

Vector3 Machine::GetPosition() const {
    return GetBodyTransform().Position();
}

Quaternion Machine::GetRotation() const {
    return GetBodyTransform().Rotation();
}

// One marker follows the body, and each part that holds material gets a further one at its own
// transform.
void Machine::ShowIndicators() {
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    if (!hud) {
        return;
    }
    hud->ShowMachineIndicator(*this, GetBodyTransform());
    for (const Ref<MachineComponent>& part : parts.All()) {
        // Every load container of the machine is a material container, whose fill the marker shows.
        if (auto* container = dynamic_cast<IMaterialContainer*>(part.Get())) {
            hud->ShowWorldIndicator(*container, part->GetTransform());
        }
    }
}

// The order matters: the indicators go while the machine they point to still exists, and the parts
// hear of the end before the object is destroyed.
void Machine::Despawn() {
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->RemoveIndicators(*this);
    }
    // Nothing of a machine that is going may run on: its countdown, its tag check and its order handler.
    activation.ReleaseRoutines();
    parts.NotifyDestroyed();
    Destroy(&GetGameObject());
}

void Machine::ShowToast(const std::string& message, int kind, int style, float seconds) const {
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowToast(message, kind, style, seconds);
    }
}

void Machine::SaveToRecord() {
    MachineSaving::Save(*this);
}

// ---- Phases -------------------------------------------------------------------------------------------------------

void Machine::OnManagedUpdate() {
    if (!GameFlags::IsPaused()) {
        Tick();
    }
}

void Machine::OnManagedLateUpdate() {
    if (!GameFlags::IsPaused()) {
        LateTick();
    }
}

void Machine::OnManagedFixedUpdate() {
    if (!GameFlags::IsPaused()) {
        FixedTick();
    }
}

// The parts move first, so the odometer, the stored position and the shader height all take this
// frame's result. Subclasses that override this call it before their own work. The pause test sits
// in `OnManagedUpdate`, so a direct call ticks even while the game is paused.
void Machine::Tick() {
    MachinePartRegistry::Tick(parts.UpdateParts(), &MachineComponent::OnMachineUpdate);
    speed.UpdateOdometer();
    position = GetPosition();
    Shader::Globals().SetFloat(kMachineHeightProperty, position.y);
}

// The joint flag is cleared only after the late parts have run, so a joint that moved during the
// update is still visible to them. While the game is paused this is not reached from the managed
// update and the flag keeps its value.
void Machine::LateTick() {
    MachinePartRegistry::Tick(parts.LateParts(), &MachineComponent::OnMachineLateUpdate);
    jointMovedThisFrame = false;
}

void Machine::FixedTick() {
    MachinePartRegistry::Tick(parts.FixedParts(), &MachineComponent::OnMachineFixedUpdate);
}

// The vehicle's part is preferred, with the main part as the fallback for machines without a
// drive. With neither, the call does nothing.
void Machine::SetFrozen(bool frozen) {
    if (vehicle) {
        vehicle->VehiclePart().SetPhysicsFrozen(frozen, false);
    } else if (mainPart) {
        mainPart->SetPhysicsFrozen(frozen, false);
    }
}

} // namespace sitework
