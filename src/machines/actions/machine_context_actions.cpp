#include "machines/actions/machine_context_actions.h"

#include "career/finance/economy_manager.h"
#include "career/profile/game_state.h"
#include "career/profile/machine_type_stats.h"
#include "career/save/save_slot_manager.h"
#include "cargo/receivers/cargo_holder.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/machine.h"
#include "machines/coupling/coupling_point.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/coupling/machine_spawn_zone.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/fleet/machine_record.h"
#include "machines/tools/material_dump.h"
#include "machines/visual/machine_lights.h"
#include "texts/cargo.h"
#include "texts/common.h"
#include "texts/coupling.h"
#include "texts/machines.h"
#include "ui/context_menu/context_menu.h"
#include "ui/popups/popup_manager.h"

#include <cmath>

namespace sitework {

namespace {

// Icons of the entries, by number in the interface's icon table.
constexpr std::int32_t kUnloadIcon = 151;
constexpr std::int32_t kDriveIcon = 198;
constexpr std::int32_t kDismissIcon = 181;
constexpr std::int32_t kRecoverIcon = 186;
constexpr std::int32_t kIndicatorsIcon = 172;
constexpr std::int32_t kWorkModeIcon = 190;
constexpr std::int32_t kDriveModeIcon = 155;
constexpr std::int32_t kZoneIcon = 164;
constexpr std::int32_t kSpotCheckIcon = 203;
constexpr std::int32_t kCouplingIcon = 149;
constexpr std::int32_t kLightsIcon = 168;
constexpr std::int32_t kBeaconsIcon = 188;
constexpr std::int32_t kReturnIcon = 183;
constexpr std::int32_t kToDepotIcon = 209;
constexpr std::int32_t kLoadBedIcon = 245;
constexpr std::int32_t kDumpIcon = 159;

// The menu's button slots, 0 to 7.
constexpr std::int32_t kDriveSlot = 0;
constexpr std::int32_t kSendAwaySlot = 1;
constexpr std::int32_t kCouplingSlot = 2;
constexpr std::int32_t kZoneSlot = 3;
constexpr std::int32_t kRecoverSlot = 4;
constexpr std::int32_t kLoadBedSlot = 5;
constexpr std::int32_t kLightsSlot = 6;
constexpr std::int32_t kIndicatorsSlot = 7;

/// The deck check's toast.
constexpr std::int32_t kSpotToastId = 83;
constexpr float kSpotToastSeconds = 3.0f;

ContextMenuEntry MakeEntry(Action action, TextId label, std::int32_t icon, std::int32_t slot) {
    ContextMenuEntry entry(std::move(action));
    entry.label = Localization::GetText(label);
    entry.iconId = icon;
    entry.slot = slot;
    return entry;
}

void Offer(std::vector<ContextMenuEntry>& list, const std::optional<ContextMenuEntry>& entry) {
    if (entry) {
        list.push_back(*entry);
    }
}

} // namespace

void MachineContextActions::OnInitialize() {
    BuildEntries();
    if (!registered) {
        ContextMenu::RegisterProvider(this);
        registered = true;
    }
}

void MachineContextActions::OnMachineDestroyed() {
    Unregister();
}

void MachineContextActions::Unregister() {
    if (registered) {
        ContextMenu::UnregisterProvider(*this);
        registered = false;
    }
}

void MachineContextActions::BuildEntries() {
    Machine& machine = GetMachine();
    GameObject& root = machine.GetGameObject();
    const std::string name = GetContextCaption();
    if (machine.HasCarrierAttachment()) {
        unloadEntry = MakeEntry(
            [this] {
                Machine& self = GetMachine();
                if (self.IsCarried()) {
                    self.ReleaseFromCarrier();
                } else if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
                    const Ref<Machine> carrier = fleet->GetCurrentMachine();
                    if (const Ref<CarrierHandle> handle =
                            carrier ? carrier->GetCarrierHandle() : Ref<CarrierHandle>{}) {
                        self.LoadOnto(*handle);
                    }
                }
            },
            text::kMachineCarrierLoad, kUnloadIcon, kZoneSlot);
    }
    const int control = machine.GetControlKind();
    if (control == Machine::kDrivenVehicle || control == Machine::kStationaryMachine) {
        driveEntry = MakeEntry(
            [this] {
                const Ref<FleetManager> fleet = FleetManager::Instance();
                if (fleet && !GetMachine().IsMoving()) {
                    fleet->SwitchToMachine(GetMachineRef(), false, false);
                }
            },
            text::kMachineDrive, kDriveIcon, kDriveSlot);
        driveEntry->label = Localization::Format(text::kMachineDrive, name);
    }
    const Ref<MachineRecord> record = machine.GetRecord();
    if (record && record->isSiteMachine) {
        dismissEntry = MakeEntry(
            [this] {
                if (const Ref<FleetManager> fleet = FleetManager::Instance(); fleet && GetMachine().GetRecord()) {
                    bool farSwitch = false;
                    fleet->SendAway(GetMachine().GetRecord()->id, FleetList::kDismiss, farSwitch);
                }
            },
            text::kMachineReturn, kDismissIcon, kSendAwaySlot);
    } else {
        sendAwayEntry = MakeEntry([this] { OfferSendAway(); }, text::kMachineReturn, kReturnIcon, kSendAwaySlot);
    }
    recoverEntry = MakeEntry([this] { GetMachine().Recover(); }, text::kMachineRecover, kRecoverIcon, kRecoverSlot);
    indicatorsEntry = MakeEntry([this] { GetMachine().ShowIndicators(); }, text::kMachineIndicators, kIndicatorsIcon,
                                kIndicatorsSlot);
    if (machine.HasSelectableStates()) {
        workModeEntry =
            MakeEntry([this] { GetMachine().ToggleWorkMode(); }, text::kMachineWorkMode, kWorkModeIcon, kDriveSlot);
    }
    zoneEntry = MakeEntry([this] { ToggleZone(); }, text::kMachineZone, kZoneIcon, kZoneSlot);
    spawnZone = root.GetComponentInChildren<MachineSpawnZone>();
    if (spawnZone) {
        spotCheckEntry = MakeEntry([this] { CheckSpot(); }, text::kMachineSpotCheck, kSpotCheckIcon, kZoneSlot);
    }
    if (const Ref<CouplingPoint> point = root.GetComponentInChildren<CouplingPoint>()) {
        hasCouplingPoint = true;
        hostCoupling = dynamic_cast<HostCouplingPoint*>(point.Get());
        couplingEntry = MakeEntry(
            [this] {
                if (hostCoupling) {
                    hostCoupling->ToggleCoupling();
                } else if (const Ref<CouplingPoint> own =
                               GetMachine().GetGameObject().GetComponentInChildren<CouplingPoint>();
                           own && own->IsCoupled()) {
                    own->Decouple(false);
                }
            },
            text::kMachineCoupling, kCouplingIcon, kCouplingSlot);
    }
    loadBed = root.GetComponentInChildren<CargoHolder>();
    if (loadBed) {
        strapEntry = MakeEntry([this] { loadBed->ToggleActive(); }, text::kCargoStrapLoad, kLoadBedIcon, kLoadBedSlot);
    }
    // A machine with an outlet (the one that holds most) lets its load out through it; the slot of the coupling,
    // which such a machine does not have.
    dump = root.GetComponentInChildren<MaterialDump>();
    if (dump) {
        dumpEntry = MakeEntry([this] { dump->Toggle(); }, text::kMachineDump, kDumpIcon, kCouplingSlot);
    }
    lights = root.GetComponentInChildren<MachineLights>();
    if (control != Machine::kImplement && lights) {
        lightsEntry =
            MakeEntry([this] { lights->ToggleLights(); }, text::kMachineLightsToggle, kLightsIcon, kLightsSlot);
        if (lights->HasBeacons()) {
            beaconsEntry =
                MakeEntry([this] { lights->ToggleBeacons(); }, text::kMachineBeaconsToggle, kBeaconsIcon, kZoneSlot);
        }
    }
}

bool MachineContextActions::IsContextMenuAvailable() const {
    return IsInitialized() && !IsRemoved();
}

std::span<const Ref<Collider>> MachineContextActions::GetContextColliders() const {
    return GetMachine().GetSolidColliders();
}

std::string MachineContextActions::GetContextCaption() const {
    const Ref<MachineRecord> record = GetMachine().GetRecord();
    return record ? record->GetDisplayName() : std::string();
}

void MachineContextActions::OfferWhenControlled() {
    Machine& machine = GetMachine();
    if (machine.IsParked()) {
        zoneEntry->label = Localization::GetText(text::kMachineLeaveZone);
        entries.push_back(*zoneEntry);
        return;
    }
    Offer(entries, recoverEntry);
    if (machine.IsCarried()) {
        Offer(entries, unloadEntry);
        Offer(entries, driveEntry);
        return;
    }
    const bool moving = machine.IsMoving();
    const bool zoned = static_cast<bool>(machine.GetLinkedZone());
    if (workModeEntry) {
        workModeEntry->iconId = machine.GetState() == Machine::kDriving ? kWorkModeIcon : kDriveModeIcon;
        workModeEntry->enabled = !moving;
        entries.push_back(*workModeEntry);
    }
    if (couplingEntry) {
        const Ref<CouplingPoint> own = machine.GetGameObject().GetComponentInChildren<CouplingPoint>();
        couplingEntry->enabled = !moving && !zoned && own && (own->IsCoupled() || hostCoupling);
        entries.push_back(*couplingEntry);
    }
    if (strapEntry && loadBed) {
        // Straps go on and come off at a stand, and only over a load.
        strapEntry->label =
            Localization::GetText(loadBed->IsActive() ? text::kCargoUnstrapLoad : text::kCargoStrapLoad);
        strapEntry->enabled = !moving && loadBed->HasCargo();
        entries.push_back(*strapEntry);
    }
    if (dumpEntry && !couplingEntry) {
        entries.push_back(*dumpEntry);
    }
    Offer(entries, lightsEntry);
    Offer(entries, beaconsEntry);
    if (zoned) {
        zoneEntry->label = Localization::GetText(text::kMachineZone);
        entries.push_back(*zoneEntry);
    }
}

const std::vector<ContextMenuEntry>& MachineContextActions::GetContextEntries() {
    entries.clear();
    Machine& machine = GetMachine();
    if (IsOwnerActive()) {
        OfferWhenControlled();
    } else {
        Offer(entries, driveEntry);
        Offer(entries, unloadEntry);
    }
    const Ref<MachineRecord> record = machine.GetRecord();
    if (dismissEntry) {
        entries.push_back(*dismissEntry);
    } else if (sendAwayEntry && record &&
               (record->state == MachineRecord::kRented || record->state == MachineRecord::kInUse)) {
        const bool rented = record->state == MachineRecord::kRented;
        sendAwayEntry->iconId = rented ? kReturnIcon : kToDepotIcon;
        sendAwayEntry->label = Localization::GetText(rented ? text::kMachineReturn : text::kMachineToDepot);
        sendAwayEntry->enabled = !machine.IsCarried();
        entries.push_back(*sendAwayEntry);
    }
    if (spotCheckEntry) {
        const Ref<FleetManager> fleet = FleetManager::Instance();
        const Ref<Machine> controlled = fleet ? fleet->GetCurrentMachine() : Ref<Machine>{};
        spotCheckEntry->enabled = !(controlled && controlled->GetImplement() == GetMachineRef());
        entries.push_back(*spotCheckEntry);
    }
    Offer(entries, indicatorsEntry);
    return entries;
}

void MachineContextActions::OnContextActionUsed(std::int32_t mask) {
    const Ref<MachineRecord> record = GetMachine().GetRecord();
    GameplayActionArgs action;
    action.kind = record ? record->id : 0;
    action.code = mask;
    EventChannelRegistry::GameplayAction.Raise(this, action);
}

void MachineContextActions::OfferSendAway() {
    const Ref<MachineRecord> record = GetMachine().GetRecord();
    if (!record) {
        return;
    }
    const std::int32_t id = record->id;
    auto sendAway = [id](std::int32_t mode) {
        return [id, mode] {
            if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
                bool farSwitch = false;
                fleet->SendAway(id, mode, farSwitch);
            }
        };
    };
    if (record->state == MachineRecord::kRented) {
        // The rent is fixed when the dialog opens: that is what the player agrees to.
        GameState* profile = SaveSlotManager::TryGetCurrentGameState();
        const float held = profile ? profile->GetMachineTypeStats(id).timeOwned : 0.0f;
        const auto rent = static_cast<std::int32_t>(std::lround(EconomyManager::Get().GetLeasingFeeForTime(id, held)));
        PopupManager::ShowConfirm(
            Localization::GetText(text::kMachineReturnTitle),
            Localization::Format(text::kMachineReturnText, GetContextCaption(),
                                 ValueTextFormatter::FormatNumber(rent, MoneyColor::None, true, true)),
            sendAway(FleetList::kReturnRented), {}, Localization::GetText(text::kYes),
            Localization::GetText(text::kNo));
    } else {
        PopupManager::ShowConfirm(Localization::GetText(text::kMachineToDepotTitle),
                                  Localization::GetText(text::kMachineToDepotText), sendAway(FleetList::kToDepot), {},
                                  Localization::GetText(text::kYes), Localization::GetText(text::kNo));
    }
}

void MachineContextActions::ToggleZone() {
    Machine& machine = GetMachine();
    if (auto* zone = dynamic_cast<MachineSpawnZone*>(machine.GetLinkedZone().Get())) {
        zone->ToggleParking(machine);
    }
}

void MachineContextActions::CheckSpot() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<Machine> controlled = fleet ? fleet->GetCurrentMachine() : Ref<Machine>{};
    const bool fits = spawnZone && controlled && spawnZone->HasSpotFor(*controlled);
    PopupManager::ShowToastById(fits ? text::kMachineSpotFree : text::kNoBayForMachine, kSpotToastId, true,
                                kSpotToastSeconds, 0.0f);
}

void MachineContextActions::DescribeFields(FieldTable<MachineContextActions>& fields) {
    fields.Inherit<MachineComponent>();
}

SITEWORK_MACHINE_PART(MachineContextActions);

} // namespace sitework
