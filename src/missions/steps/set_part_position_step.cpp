// A mission step that puts a jointed machine part at a position at once: the arm raised for a lesson, a tipper body
// lowered before a job.
#include "missions/steps/set_part_position_step.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_mesh_combiner.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/joints/jointed_machine_part.h"

#include <typeinfo>

namespace sitework {

void SetPartPositionStep::DescribeFields(FieldTable<SetPartPositionStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("machineId", &SetPartPositionStep::machineId);
    fields.Add("partId", &SetPartPositionStep::partId);
    fields.Add("position", &SetPartPositionStep::position);
}

std::vector<std::int32_t> SetPartPositionStep::GetMarkedMachines() {
    return RequiredTypeList(machineId);
}

void SetPartPositionStep::OnStarted() {
    part = nullptr;
    machine = nullptr;
    if (machineId == 0 || partId == -1) {
        Log::Error("{}: no machine or part is named", GetDebugText());
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    machine = fleet ? fleet->GetMachineInstance(machineId) : nullptr;
    if (!machine) {
        return;
    }
    for (const Ref<MachineComponent>& candidate : machine->GetParts()) {
        if (!candidate || candidate->id != partId) {
            continue;
        }
        if (const MachineComponent& found = *candidate; typeid(found) == typeid(JointedMachinePart)) {
            part = candidate.As<JointedMachinePart>();
        } else {
            Log::Error("{}: the part {} of machine {} is no jointed part", GetDebugText(), partId, machineId);
        }
    }
}

Routine SetPartPositionStep::Execute() {
    // A parked machine draws its parts as one mesh: they are split so that the part can move alone.
    const Ref<IMeshCombiner> combiner = machine && !machine->IsActive() ? machine->GetMeshCombiner() : nullptr;
    if (combiner) {
        combiner->Split();
    }
    if (part) {
        part->SnapToPosition(true, position);
    }
    if (combiner) {
        combiner->StartCombine();
    }
    co_return;
}

SITEWORK_COMPONENT(SetPartPositionStep);

} // namespace sitework
