// A mission step that sets the load of the machine parts that hold loose material: a bucket filled for a lesson, a
// tipper emptied before a job.
#include "missions/steps/fill_part_step.h"

#include "engine_api/coroutines/routine.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ground/containers/material_container.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine.h"
#include "machines/core/machine_component.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/material_fill_visual.h"
#include "missions/runtime/mission.h"

namespace sitework {

// The fields read here choose a target in two stages: first a machine, from the mission or from
// `machineId`, then its parts, by `partIndexes` or else by `partId`. `Execute` resolves both and
// passes each part to `ApplyToPart`, which writes `amount` as a ratio or a volume. The only wait
// is for the mission's choice of machine, counted in `waitFrames`, which `OnStarted` must clear
// before a run. From the lookup of the machine onward the work is done without yielding, so the
// part list is not held across frames.
void FillPartStep::DescribeFields(FieldTable<FillPartStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("machineId", &FillPartStep::machineId);
    fields.Add("partIndexes", &FillPartStep::partIndexes);
    fields.Add("useMissionMachine", &FillPartStep::useMissionMachine);
    fields.Add("partId", &FillPartStep::partId);
    fields.Add("byRatio", &FillPartStep::byRatio);
    fields.Add("amount", &FillPartStep::amount);
}

// Both members outlive a run of `Execute`, so without this a repeated step would begin with its
// wait partly or wholly used up.
void FillPartStep::OnStarted() {
    waitFrames = 0;
    waitLogged = false;
}

std::vector<std::int32_t> FillPartStep::GetMarkedMachines() {
    // The mission's chosen machine stands in for `machineId`: no type is required of the company.
    return RequiredTypeList(useMissionMachine ? 0 : machineId);
}

Routine FillPartStep::Execute() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    Ref<Machine> machine;
    if (useMissionMachine) {
        Ref<Mission> mission = GetOwner();
        // At most 1000 frames pass here, about 17 seconds at 60 frames a second. The owner is
        // fetched again after each yield because the mission can go away meanwhile, which ends the
        // loop.
        while (mission && mission->missionMachineId == 0 && waitFrames < kMissionMachineWaitFrames) {
            if (!waitLogged) {
                Log::Info("{}: waiting for the mission's machine", GetDebugText());
                waitLogged = true;
            }
            ++waitFrames;
            co_await NextFrame();
            mission = GetOwner();
        }
        if (!mission || mission->missionMachineId == 0) {
            Log::Error("{}: the mission chose no machine", GetDebugText());
        } else if (fleet) {
            machine = fleet->GetMachineInstance(mission->missionMachineId);
        }
    } else if (fleet) {
        // Without a fleet manager even the player's current machine is not looked up, and the step
        // ends at the error below.
        machine = machineId != 0 ? fleet->GetMachineInstance(machineId) : FleetManager::GetCurrentMachine();
    }
    if (!machine) {
        Log::Error("{}: there is no machine {} to fill", GetDebugText(), machineId);
        co_return;
    }
    const std::vector<Ref<MachineComponent>>& parts = machine->GetParts();
    // A non-empty list overrides `partId`. With 3 parts, the indexes 0, 2 and 5 fill the first and
    // the last; 5 is passed over without a message, as are negative indexes and empty slots.
    if (!partIndexes.empty()) {
        for (const std::int32_t index : partIndexes) {
            if (index >= 0 && static_cast<std::size_t>(index) < parts.size() &&
                parts[static_cast<std::size_t>(index)]) {
                ApplyToPart(*machine, *parts[static_cast<std::size_t>(index)]);
            }
        }
        co_return;
    }
    const Ref<MachineComponent> part = partId == kFirstPart ? (parts.empty() ? Ref<MachineComponent>() : parts.front())
                                                            : machine->FindComponentById(partId);
    if (!part) {
        co_return;
    }
    if (part.As<IMaterialContainer>()) {
        ApplyToPart(*machine, *part);
    } else {
        Log::Warning("{}: the part {} of type {} holds no material", GetDebugText(), partId, part->Describe());
    }
}

void FillPartStep::ApplyToPart(Machine& machine, MachineComponent& part) {
    const Ref<IMaterialContainer> holder = Ref<MachineComponent>(part).As<IMaterialContainer>();
    if (!holder) {
        return;
    }
    // A container that carries a ground layer is emptied and filled anew: its layer must match the new amount.
    if (const Ref<MaterialContainer> container = holder.As<MaterialContainer>()) {
        // Raising by ratio needs no emptying: from 0.3 to 0.8 the ratio is set directly. From 0.8
        // to 0.3, or at an equal ratio, the container is cleared first and then filled to
        // `amount`. A volume takes the clearing path whatever the present load.
        if (byRatio && amount > container->GetFillRatio()) {
            container->SetFillRatio(amount);
            return;
        }
        container->Clear(true);
        if (amount > kEmptyAmount) {
            if (byRatio) {
                container->SetFillRatio(amount);
            } else {
                container->SetVolume(amount);
            }
        }
        return;
    }
    if (byRatio) {
        holder->SetFillRatio(amount);
    } else {
        holder->SetVolume(amount);
        // Read after `SetVolume`, this is the ratio the new volume gives. At 0.5 the holder is set
        // to 0.49 and back to 0.5, so it sees a change and ends at the same load.
        const float ratio = holder->GetFillRatio();
        holder->SetFillRatio(ratio - kRedrawNudge);
        holder->SetFillRatio(ratio);
    }
    for (const Ref<MaterialFillVisual>& display : machine.GetComponentsInChildren<MaterialFillVisual>(true)) {
        // The machine may have displays for several containers; only those bound to this holder
        // are refreshed.
        if (display->GetContainer() == holder) {
            display->Refresh();
        }
    }
}

SITEWORK_COMPONENT(FillPartStep);

} // namespace sitework
