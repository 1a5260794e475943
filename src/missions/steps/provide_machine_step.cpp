// A mission step that makes sure the mission's machine is there: it brings an owned one from the depot or lends one the
// player does not own, puts it at a place, hands it to the player when asked, and gives it back when the stage or the
// mission ends.
#include "missions/steps/provide_machine_step.h"

#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/runtime/mission.h"
#include "texts/missions_cargo.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {

constexpr float kRefusalToastSeconds = 2.0f;
/// A machine set down turned further than this from its old heading is no longer seen from behind by a camera that
/// keeps its own heading.
constexpr float kTurnedDegrees = 30.0f;

} // namespace

ProvideMachineStep::ProvideMachineStep() : locationName(MissionHelpers::kOwnAreaName) {}

void ProvideMachineStep::DescribeFields(FieldTable<ProvideMachineStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("placementMode", &ProvideMachineStep::placementMode);
    fields.Add("machineId", &ProvideMachineStep::machineId);
    fields.Add("makeCurrent", &ProvideMachineStep::makeCurrent);
    fields.Add("lendIfNotOwned", &ProvideMachineStep::lendIfNotOwned);
    fields.Add("releaseMode", &ProvideMachineStep::releaseMode);
    fields.Add("worldCoordinates", &ProvideMachineStep::worldCoordinates);
    fields.Add("position", &ProvideMachineStep::position);
    fields.Add("rotation", &ProvideMachineStep::rotation);
    fields.Add("locationName", &ProvideMachineStep::locationName);
}

std::vector<std::int32_t> ProvideMachineStep::GetMarkedMachines() {
    // A machine that is lent when the company has none is no requirement of the job.
    return RequiredTypeList(lendIfNotOwned ? 0 : machineId);
}

std::vector<std::int32_t> ProvideMachineStep::GetLentMachines() {
    return RequiredTypeList(lendIfNotOwned ? machineId : 0);
}

Ref<Machine> ProvideMachineStep::ObtainMachine() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return nullptr;
    }
    if (machineId == 0) {
        return FleetManager::GetCurrentMachine();
    }
    const Ref<MachineRecord> record = fleet->GetMachineRecord(machineId);
    if (fleet->IsOwned(machineId)) {
        if (record && record->state == MachineRecord::kAtDepot) {
            const Ref<Mission> mission = GetOwner();
            const std::int32_t kind = mission ? mission->GetLocationKind() : 0;
            fleet->RequestMachineAt(machineId, LocationManager::GetLocationNameForKind(kind), true, true);
            provided = true;
        } else if (record && record->state == MachineRecord::kOnMission) {
            Log::Info("{}: machine {} is lent for the mission already", GetDebugText(), machineId);
            provided = true;
        }
    } else if (!lendIfNotOwned) {
        Log::Error("{}: the player does not own machine {}", GetDebugText(), machineId);
        const std::string name = record ? record->GetDisplayName() : std::to_string(machineId);
        PopupManager::ShowToast(Localization::Format(text::kMachineNotOwned, name), 0, true, kRefusalToastSeconds);
        return nullptr;
    } else {
        if (!fleet->AssignMissionMachine(machineId, LocationManager::kCompanyYardName, true)) {
            return nullptr;
        }
        provided = true;
    }
    return fleet->GetMachineInstance(machineId);
}

bool ProvideMachineStep::Place(Machine& machine) {
    PoseValue pose{position, rotation};
    bool free = false;
    if (placementMode != kAtPose) {
        location = MissionHelpers::FindLocation(locationName, GetOwner().Get());
        if (location) {
            pose = location->FindFreeMachinePose(machine, true, false);
            free = pose.position != Vector3::Zero();
        }
    } else {
        if (!worldCoordinates) {
            const Transform& frame = GetTransform();
            pose = {frame.TransformPoint(position), frame.Rotation() * rotation};
        }
        const Ref<LocationManager> locations = LocationManager::Instance();
        free = locations && locations->CanPlaceMachineAt(machine, pose, false);
    }
    if (placementMode != kNotMoved) {
        if (!free) {
            return false;
        }
        if (worldCoordinates && position == Vector3::Zero()) {
            Log::Error("{}: the machine's pose is not set", GetDebugText());
        }
        const int flags = placementMode == kAtLocationSlot ? Machine::kDecouple | Machine::kReset | Machine::kFromRear
                                                           : Machine::kDecouple | Machine::kReset;
        const Vector3 headingBefore = machine.GetBodyTransform().Forward();
        machine.Teleport(flags, Machine::kMove, pose.position, pose.rotation);
        // The machine in the player's hands, set down facing another way for the job, is seen from behind: the camera
        // would otherwise keep its old heading and look at it from the side or the front. Set down facing the way it
        // faced, it keeps the view that the player had of it.
        if (Vector3::Angle(headingBefore, machine.GetBodyTransform().Forward()) > kTurnedDegrees) {
            machine.Placement().TurnCameraBehind();
        }
    }
    placed = true;
    return true;
}

Routine ProvideMachineStep::Execute() {
    const Ref<Machine> machine = ObtainMachine();
    if (!machine) {
        co_return;
    }
    if (!placed && !Place(*machine)) {
        co_return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!makeCurrent || !fleet || FleetManager::GetCurrentMachine() == machine) {
        co_return;
    }
    // The player's machine must let them out, and the provided one take them in.
    while (FleetManager::GetCurrentMachine() && !FleetManager::GetCurrentMachine()->CanBeLeft()) {
        Log::Info("{}: waiting until the machine in use can be left", GetDebugText());
        co_await NextFrame();
    }
    while (machine && !machine->CanBeEntered()) {
        Log::Info("{}: waiting until machine {} can be entered", GetDebugText(), machineId);
        co_await NextFrame();
    }
    if (machine) {
        fleet->SwitchToMachine(machine, false, false);
    }
}

Routine ProvideMachineStep::StageEndRoutine(EndKind /*kind*/) {
    if (releaseMode == StepCloseMode::StageEnd && provided) {
        GiveBack();
        co_await NextFrame();
    }
}

void ProvideMachineStep::OnMissionEnd(EndKind /*kind*/) {
    if (releaseMode == StepCloseMode::MissionEnd && provided) {
        GiveBack();
    }
}

Routine ProvideMachineStep::RestoreRoutine() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> record = fleet && machineId != 0 ? fleet->GetMachineRecord(machineId) : nullptr;
    if (record && record->IsInWorld() && record->state == MachineRecord::kOnMission) {
        provided = true;
    }
    co_return;
}

void ProvideMachineStep::GiveBack() {
    // Leaving the game ends no job: the save, written first, holds the lent machine with what it carries, and both
    // come back with the game. Sent away now, its loads would be cleared and their files deleted behind the save.
    // Jobs only end in play, so a job ended out of play is one that the game takes down as it is left.
    if (!GameFlags::IsInGame()) {
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<Machine> machine = fleet && machineId != 0 ? fleet->GetMachineInstance(machineId) : nullptr;
    if (!machine) {
        return;
    }
    if (machine->IsActive()) {
        if (FleetManager::GetCurrentMachine() == machine) {
            const Ref<Mission> mission = GetOwner();
            const Ref<MachineRecord> start =
                mission && mission->startMachineId != 0 ? fleet->GetMachineRecord(mission->startMachineId) : nullptr;
            if (start && start->IsInWorld() && start->machine) {
                fleet->SwitchToMachine(start->machine, true, true);
            } else {
                fleet->UseMachineOfRecord(true, true);
            }
        } else if (machine->IsCarried()) {
            machine->ReleaseFromCarrier();
        }
    }
    if (const Ref<MachineRecord> record = fleet->GetMachineRecord(machineId)) {
        const std::int32_t mode =
            record->state == MachineRecord::kOnMission ? FleetList::kDismiss : FleetList::kToDepot;
        bool farSwitch = false;
        fleet->SendAway(machineId, mode, farSwitch);
    }
}

SITEWORK_COMPONENT(ProvideMachineStep);

} // namespace sitework
