// Writes a machine's pose, state and part states into its save record and reads them back.
#include "machines/core/machine_saving.h"

#include "engine_api/system/log.h"
#include "machines/core/i_machine_camera.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_component.h"
#include "machines/core/machine_services.h"

#include <cstdint>
#include <exception>

namespace sitework {

void MachineSaving::Save(Machine& machine) {
    const Ref<MachineRecord> record = machine.GetRecord();
    MachineSaveState& saveRecord = record->saveRecord;
    try {
        // The machine in the player's hands keeps control while it rests under the developer's free camera: the
        // game saved then hands it back when it is played again.
        const MachineServices& services = MachineServices::Get();
        const bool flownOver = services.camera && services.camera->FliesFree() && services.fleet &&
                               services.fleet->ControlledMachine() == Ref<Machine>(&machine);
        saveRecord.wasActive = machine.IsCarried() ? false : machine.IsActive() || flownOver;
        saveRecord.position = machine.GetPosition();
        saveRecord.rotation = machine.GetRotation();
        saveRecord.machineState = machine.IsActive() ? machine.GetState() : machine.GetPreviousState();
    } catch (const std::exception& error) {
        Log::Error(machine.GetGameObject(), "Machine {} could not be saved: {}", record->id, error.what());
        return;
    }
    // One part that fails loses its own state only: the others are still saved.
    for (const Ref<MachineComponent>& part : machine.GetParts()) {
        if (part->id == 0) {
            continue;
        }
        try {
            part->WriteSaveState();
            const auto partId = static_cast<std::uint32_t>(part->id);
            if (partId >= MachineComponent::kFirstUnsavedId) {
                continue;
            }
            if (!saveRecord.partStates.Add(partId, part->saveState)) {
                Log::Error(*part, "Machine {} has two parts with the id {}; the second is not saved", record->id,
                           part->id);
            }
        } catch (const std::exception& error) {
            Log::Error(*part, "A part of machine {} could not be saved: {}", record->id, error.what());
        }
    }
}

void MachineSaving::Load(Machine& machine, MachineSaveState* saveRecord) {
    if (!saveRecord) {
        return;
    }
    const Ref<MachineRecord> record = machine.GetRecord();
    if (&record->saveRecord != saveRecord) {
        record->saveRecord = *saveRecord;
    }
    MachineSaveState& kept = record->saveRecord;
    record->SetCondition(kept.condition);
    record->SetDrivenTime(kept.timers[MachineSaveState::kDrivenTime]);
    record->SetInUseTime(kept.timers[MachineSaveState::kInUseTime]);
    record->SetRepairTime(kept.timers[MachineSaveState::kRepairTime]);
    record->SetDepotTime(kept.timers[MachineSaveState::kDepotTime]);
    record->SetTimeSinceControlled(kept.timers[MachineSaveState::kTimeSinceControlled]);
    machine.States().SetPrevious(kept.machineState == 0 ? machine.GetDefaultState() : kept.machineState);
    const std::vector<Ref<MachineComponent>>& parts = machine.GetParts();
    for (const auto& [partId, partState] : kept.partStates.Entries()) {
        if (partId == 0) {
            continue;
        }
        const int index = machine.Parts().IndexOfId(static_cast<int>(partId));
        if (index >= 0) {
            parts[static_cast<std::size_t>(index)]->saveState = partState;
        }
    }
    for (const Ref<MachineComponent>& part : parts) {
        if (part->id != 0) {
            part->ReadSaveState();
        }
    }
    // Only now that every part is back do those that follow others put themselves in place, each after what it
    // follows: the part order puts a ram on a linkage after the linkage, and the linkage after the arm.
    for (const Ref<MachineComponent>& part : parts) {
        part->OnMachineLoaded();
    }
    kept.pending = false;
}

} // namespace sitework
