// The HUD's pick lists: it gathers the entries of the travel, fleet and camera-view lists and shows them in the
// HUD's list window, or tells the player with a notice why a machine may not travel; and it offers the machines that
// fit the running job's machine stand.
#include "hud/core/hud_pick_lists.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/machine_camera_view.h"
#include "hud/core/hud_controller.h"
#include "hud/lists/stage_tab_list_panel.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "hud/pick_lists/selection_list_window.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "missions/zones/mission_machine_slot.h"
#include "texts/hud.h"
#include "texts/locations.h"
#include "ui/popups/popup_manager.h"

namespace sitework {
namespace {

/// The toasts that refuse the travel list: merged among themselves, with their sound, for three seconds.
constexpr std::int32_t kTravelToastId = -20;
constexpr float kToastSeconds = 3.0f;

/// The running job's machine stand while its stages have it out; none otherwise.
Ref<MissionMachineSlot> RunningMachineSlot() {
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    if (!mission || !mission->zoneEnabled || !mission->zone || !mission->zone->IsActive()) {
        return {};
    }
    return mission->zone;
}

void ReturnMissionMachine() {
    if (const Ref<MissionMachineSlot> slot = RunningMachineSlot()) {
        slot->Release();
    }
}

} // namespace

void HudPickLists::ShowList(std::vector<SelectionListEntry> entries, std::int32_t mode) {
    hud.listWindow->Show(std::move(entries), mode);
}

void HudPickLists::ShowTravelList() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (!machine) {
        return;
    }
    if (machine->GetControlKind() == Machine::kStationaryMachine) {
        PopupManager::ShowToastById(text::kHudNoTravelInCarrier, kTravelToastId, true, kToastSeconds, 0);
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> record = fleet ? fleet->GetCurrentMachineRecord() : Ref<MachineRecord>();
    if (record && record->state == MachineRecord::kAtSite) {
        PopupManager::ShowToastById(text::kHudNoTravelAtSite, kTravelToastId, true, kToastSeconds, 0);
        return;
    }
    std::vector<SelectionListEntry> entries;
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        for (const Ref<Location>& location : locations->GetTravelDestinations()) {
            entries.push_back(SelectionListEntry::FromLocation(location));
        }
    }
    if (hud.placeListWindow) {
        hud.placeListWindow->Open(std::move(entries), SelectionListWindow::kPlaces);
    } else {
        ShowList(std::move(entries), SelectionListWindow::kPlaces);
    }
}

void HudPickLists::ShowFleetList() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    std::vector<SelectionListEntry> entries;
    const std::vector<Ref<MachineRecord>>& records = fleet->GetFleetList().inWorld;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Ref<MachineRecord>& record = records[i];
        if (!record || !record->IsSwitchable() || !record->machine || record->machine->hideInFleetList) {
            continue;
        }
        // The index, not the record: the list may change before the player picks.
        entries.push_back(SelectionListEntry::FromMachine(
            [i] {
                const Ref<FleetManager> owner = FleetManager::Instance();
                if (!owner || i >= owner->GetFleetList().inWorld.size()) {
                    return;
                }
                if (const Ref<MachineRecord> picked = owner->GetFleetList().inWorld[i]; picked && picked->machine) {
                    owner->SwitchToMachine(picked->machine, false, false);
                }
            },
            *record));
    }
    ShowList(std::move(entries), SelectionListWindow::kMachines);
}

void HudPickLists::ShowCameraViewList() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    std::vector<SelectionListEntry> entries;
    if (machine && GameCameraController::Instance()) {
        for (const Ref<MachineCameraView>& view : GameCameraController::GetViewsForState(machine->GetState())) {
            if (view) {
                entries.push_back(
                    SelectionListEntry::FromCameraView([view] { GameCameraController::SelectView(view); }, *view));
            }
        }
    }
    ShowList(std::move(entries), SelectionListWindow::kCameraViews);
}

void HudPickLists::UseMissionMachine() {
    const Ref<MissionMachineSlot> slot = RunningMachineSlot();
    if (!slot) {
        return;
    }
    if (slot->HasMachine()) {
        PopupManager::ShowConfirmById(text::kReturnMachineTitle, text::kReturnMachineText,
                                      Action(&ReturnMissionMachine));
        return;
    }
    slot->FindCandidates();
    ShowMissionMachinePicker(slot->GetCandidates());
}

void HudPickLists::ShowMissionMachinePicker(const std::vector<std::int32_t>& ids) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    std::vector<SelectionListEntry> entries;
    for (const std::int32_t id : ids) {
        const Ref<MachineRecord> record = fleet->GetMachineRecord(id);
        if (!record) {
            continue;
        }
        // The id, not the record: the stand checks again that the machine still fits when it is picked.
        SelectionListEntry entry = SelectionListEntry::FromMachine(
            [id] {
                if (const Ref<MissionMachineSlot> slot = RunningMachineSlot()) {
                    slot->AssignMachine(id);
                }
            },
            *record);
        // The machine in hand may go onto the stand as well: its row says so, and it can be picked.
        entry.enabled = true;
        entries.push_back(std::move(entry));
    }
    ShowList(std::move(entries), SelectionListWindow::kMachines);
}
} // namespace sitework
