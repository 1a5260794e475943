// One row of the HUD's pick lists: what it shows (icon, two texts, whether it is the current choice) and what a tap or
// a long press on it does.
#include "hud/pick_lists/selection_list_entry.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/machine_camera_view.h"
#include "career/achievements/achievement_manager.h"
#include "career/finance/economy_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "foundation/events/site_events.h"
#include "hud/core/hud_controller.h"
#include "hud/interface/ui_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "texts/common.h"
#include "texts/fleet.h"
#include "texts/machines.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"

#include <array>

namespace sitework {
namespace {

// The icons of machine types 1 to 44, by number: they lie between 404 and 443 in no order of their own, and only
// those that the icon table gives a picture have a name. A type with no icon of its own has `IconId::MachineUnknown`.
constexpr std::array<std::int32_t, 44> kMachineIcons{
    408, 409, 410, 411, 412, 413, 414, 415, 437, 416, 417, 418, 419, 420, 421, 422, 428, 430, 443, 443, 407, 429,
    431, 434, 427, 432, 433, 435, 436, 443, 443, 443, 404, 405, 406, 443, 426, 425, 423, 424, 441, 438, 439, 440,
};

// The icons of the kinds of place 0 to 10.
constexpr std::array<IconId, 11> kLocationIcons{IconId::PlaceStageYard,   IconId::PlaceSupplier,   IconId::PlaceDepot,
                                                IconId::PlaceWorkshop,    IconId::PlaceSite,       IconId::PlaceOther,
                                                IconId::PlaceFuelStation, IconId::PlaceDealer,     IconId::PlaceOther,
                                                IconId::PlaceOther,       IconId::PlaceCompanySilo};

// How the travel list moves a machine: to any free spot, paid as the map's flag pays, behind the loading screen when
// far.
constexpr int kAnySpot = 0;
/// A place's own spots first, then a free spot near it.
constexpr int kSpotNearby = 1;
constexpr int kNoPlaceFlags = 0;
constexpr bool kImmediate = false;

} // namespace

IconId SelectionListEntry::LocationIconId(std::int32_t kind) {
    if (kind < 0 || kind >= static_cast<std::int32_t>(kLocationIcons.size())) {
        return IconId::PlaceOther;
    }
    return kLocationIcons[static_cast<std::size_t>(kind)];
}

SelectionListEntry SelectionListEntry::FromLocation(const Ref<Location>& location) {
    SelectionListEntry entry;
    entry.tapAction = [location] {
        const Ref<Machine> machine = IMachineFleet::GetCurrentMachine();
        const Ref<LocationManager> locations = LocationManager::Instance();
        const Ref<Location> destination = locations ? locations->FindTravelDestination(location) : location;
        const int mode = destination && destination->ArrivesNearby() ? kSpotNearby : kAnySpot;
        // Only a move that was made counts toward the achievement.
        if (machine && destination &&
            machine->TryPlace(destination, mode, destination->ChargesTravelFee(), kNoPlaceFlags, kImmediate)) {
            AchievementManager::Get().AddProgress(AchievementId::Map, 1);
        }
    };
    // A long press makes the place the minimap's target, or clears it when it is the target already.
    entry.pressAction = [location] { UIManager::SetNavigationTarget(location, true); };
    entry.iconId = LocationIconId(static_cast<std::int32_t>(location->kind));
    entry.detail = LocationManager::GetLocationNameForKind(location->requiredStage);
    // The row shows its caption alone: the place's own name tells the plots of every stage apart.
    entry.caption = location->GetDisplayName();
    entry.group = {location->requiredStage, location->indicatorValue};
    entry.enabled = true;
    const Ref<LocationManager> locations = LocationManager::Instance();
    const Ref<Location> current = locations ? locations->GetCurrentLocation() : Ref<Location>();
    entry.highlighted = current && current->requiredStage == location->requiredStage && current->kind == location->kind;
    return entry;
}

IconId SelectionListEntry::MachineIconId(std::int32_t machineType) {
    if (machineType < 1 || machineType > static_cast<std::int32_t>(kMachineIcons.size())) {
        return IconId::MachineUnknown;
    }
    return static_cast<IconId>(kMachineIcons[static_cast<std::size_t>(machineType - 1)]);
}

SelectionListEntry SelectionListEntry::FromMachine(std::function<void()> tapAction, const MachineRecord& record) {
    SelectionListEntry entry;
    entry.tapAction = std::move(tapAction);
    entry.iconId = MachineIconId(record.machineType);
    // The model names the machine, in the player's words; the line below says what it is doing.
    entry.caption = record.GetDisplayName();
    entry.rowName = record.modelName;
    if (record.machine) {
        if (const int stateText = Machine::GetStateTextId(record.machine->GetState()); stateText != 0) {
            entry.detail = LocalizationManager::GetText(static_cast<TextId>(stateText));
        }
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> current = fleet ? fleet->GetCurrentMachineRecord() : Ref<MachineRecord>();
    // The record itself, not its kind: a tipper truck and a hauler are both tippers, and only one is in hand.
    entry.highlighted = current.Get() == &record;
    entry.enabled = !entry.highlighted;
    if (entry.highlighted) {
        // The machine in hand cannot be picked again: its dimmed row says why, so it is not taken for a fault.
        entry.detail = entry.detail.empty() ? Localization::GetText(text::kFleetListInHand)
                                            : Localization::Format(text::kFleetListInHandDoing, entry.detail);
    }
    entry.state = record.state;
    const std::int32_t id = record.id;
    // After a yes the list comes back without the machine.
    entry.pressAction = [id] {
        ShowUseDialog(id, [] {
            if (const Ref<HudController> hud = HudController::Instance()) {
                hud->ShowFleetList();
            }
        });
    };
    return entry;
}

SelectionListEntry SelectionListEntry::FromCameraView(std::function<void()> tapAction, const MachineCameraView& view) {
    SelectionListEntry entry;
    entry.tapAction = std::move(tapAction);
    entry.iconId = view.GetIconId();
    entry.caption = LocalizationManager::GetText(static_cast<TextId>(view.viewId));
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    const Ref<MachineCameraView> target = camera ? camera->GetTarget() : Ref<MachineCameraView>();
    entry.highlighted = target && target->viewId == view.viewId;
    entry.enabled = !entry.highlighted;
    return entry;
}

void SelectionListEntry::ShowUseDialog(std::int32_t machineId, std::function<void()> onDone) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(machineId) : Ref<MachineRecord>();
    if (!record || !record->IsInWorld()) {
        return;
    }
    auto sendAway = [machineId, onDone](std::int32_t mode) {
        return [machineId, onDone, mode] {
            bool farSwitch = false;
            if (const Ref<FleetManager> owner = FleetManager::Instance()) {
                owner->SendAway(machineId, mode, farSwitch);
            }
            if (onDone) {
                onDone();
            }
        };
    };
    // The same questions as the machine's own menu and its card ask, wherever the machine stands.
    const std::string yes = LocalizationManager::GetText(text::kYes);
    const std::string no = LocalizationManager::GetText(text::kNo);
    if (record->state == MachineRecord::kInUse) {
        PopupManager::ShowConfirm(LocalizationManager::GetText(text::kMachineToDepotTitle),
                                  LocalizationManager::GetText(text::kMachineToDepotText),
                                  sendAway(FleetList::kToDepot), {}, yes, no);
        return;
    }
    if (record->state != MachineRecord::kRented) {
        return;
    }
    const std::int32_t cost = EconomyManager::Get().GetRentSoFar(machineId).charged;
    const std::string money = ValueTextFormatter::FormatNumber(cost, MoneyColor::Red, false, true);
    const std::string message = Localization::Format(text::kMachineReturnText, record->GetDisplayName(), money);
    PopupManager::ShowConfirm(LocalizationManager::GetText(text::kMachineReturnTitle), message,
                              sendAway(FleetList::kReturnRented), {}, yes, no);
}

} // namespace sitework
