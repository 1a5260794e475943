// The actions that a machine offers in the context menu: drive it, recover it, switch its work mode, couple, its lights
// and beacons, its tools, outlet and own actions, load it onto a carrier or take it off, park it in a zone or let it
// out, check a deck's bays, strap its load, refill, refuel or sell its load on site, and send it away.
#include "machines/actions/machine_context_actions.h"

#include "career/finance/economy_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/finance/money_rounding.h"
#include "career/perks/perk_modifiers.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "ground/containers/material_container.h"
#include "ground/containers/material_container_group.h"
#include "machines/actions/supply_offer.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/i_cargo_straps.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/coupling/coupling_point.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/coupling/machine_spawn_zone.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/i_switchable_part.h"
#include "machines/parts/part_toggle_action.h"
#include "machines/parts/two_position_hinge.h"
#include "machines/tools/ground_blade.h"
#include "machines/tools/ground_smoother.h"
#include "machines/tools/material_dump.h"
#include "machines/tools/road_work_tool.h"
#include "machines/visual/machine_lights.h"
#include "texts/cargo.h"
#include "texts/common.h"
#include "texts/coupling.h"
#include "texts/digging.h"
#include "texts/machines.h"
#include "ui/context_menu/context_menu.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {

// The menu's button slots, 0 to 7.
constexpr std::int32_t kDriveSlot = 0;
constexpr std::int32_t kSendAwaySlot = 1;
constexpr std::int32_t kCouplingSlot = 2;
constexpr std::int32_t kZoneSlot = 3;
constexpr std::int32_t kRecoverSlot = 4;
constexpr std::int32_t kLoadBedSlot = 5;
// The load bed and the service entries share slot 5, as coupling and tools share slot 2, and the
// zone, the beacons and the own actions share slot 3. Before a new entry takes a number, check
// which others can be offered in the same menu.
constexpr std::int32_t kServiceSlot = 5;
constexpr std::int32_t kToolSlot = 2;
constexpr std::int32_t kOwnActionSlot = 3;
constexpr std::int32_t kLightsSlot = 6;
constexpr std::int32_t kIndicatorsSlot = 7;

/// The deck check's toast.
constexpr std::int32_t kSpotToastId = 83;
constexpr float kSpotToastSeconds = 3.0f;

/// The perks' factor that scales loads and capacities.
float CapacityFactor() {
    return PerkModifiers::Get().GetCapacityFactor();
}

// Builds the fixed part of an entry once, at set-up. The offering methods overwrite the label,
// icon or enabled flag of the stored entry where these depend on the moment.
ContextMenuEntry MakeEntry(Action action, TextId label, IconId icon, std::int32_t slot) {
    ContextMenuEntry entry(std::move(action));
    entry.label = Localization::GetText(label);
    entry.iconId = icon;
    entry.slot = slot;
    return entry;
}

// An empty optional means that the machine has no such part, so the entry is left out rather than
// greyed. The list receives a copy: a change to the stored entry must come before this call to
// show in the menu.
void Offer(std::vector<ContextMenuEntry>& list, const std::optional<ContextMenuEntry>& entry) {
    if (entry) {
        list.push_back(*entry);
    }
}

} // namespace

// The entries are built before the provider is registered, so the menu cannot ask for them too
// early. The flag keeps a repeated set-up from registering the same provider twice.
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

// The flag makes a second call harmless, and a machine that was never registered passes through
// without touching the menu.
void MachineContextActions::Unregister() {
    if (registered) {
        ContextMenu::UnregisterProvider(*this);
        registered = false;
    }
}

// Looks up the machine's parts once and makes one entry for each kind found. The actions capture
// this component and reach the parts through its fields, so a part's field must be set whenever
// its entry exists; the offering methods rely on that and do not check the field again.
void MachineContextActions::BuildEntries() {
    Machine& machine = GetMachine();
    GameObject& root = machine.GetGameObject();
    BuildMachineEntries(machine);
    BuildCouplingEntries(root);
    BuildLoadEntries(root);
    BuildLightEntries(root, machine.GetControlKind());
    BuildToolEntries(root);
    BuildOwnPartEntries(root);
}

void MachineContextActions::BuildMachineEntries(Machine& machine) {
    GameObject& root = machine.GetGameObject();
    const std::string name = GetContextCaption();
    if (machine.Parts().HasCarrierAttachment()) {
        // One entry serves both directions, decided at the tap: a carried machine is released, any
        // other is loaded onto the machine that the player controls. When that machine has no
        // carrier handle, nothing happens.
        unloadEntry = MakeEntry(
            [this] {
                Machine& self = GetMachine();
                if (self.IsCarried()) {
                    self.ReleaseFromCarrier();
                } else if (const Ref<Machine> carrier = FleetManager::GetCurrentMachine()) {
                    if (const Ref<CarrierHandle> handle = carrier->GetCarrierHandle()) {
                        self.LoadOnto(*handle);
                    }
                }
            },
            text::kMachineCarrierLoad, IconId::Unload, kZoneSlot);
    }
    const int control = machine.GetControlKind();
    // Only these two kinds can be taken over by the player. Every other kind has no drive entry,
    // and the places that offer it skip the empty optional.
    if (control == Machine::kDrivenVehicle || control == Machine::kStationaryMachine) {
        driveEntry = MakeEntry(
            [this] {
                const Ref<FleetManager> fleet = FleetManager::Instance();
                // Checked at the tap and not when the menu is filled, since the machine may have
                // started to move in between.
                if (fleet && !GetMachine().IsMoving()) {
                    fleet->SwitchToMachine(GetMachineRef(), false, false);
                }
            },
            text::kMachineDrive, IconId::Drive, kDriveSlot);
        // The text has a place for the machine's name, so the plain label from MakeEntry is
        // replaced. The name is read at set-up, unlike the caption, which is read anew on each
        // call.
        driveEntry->label = Localization::Format(text::kMachineDrive, name);
    }
    const Ref<MachineRecord> record = machine.GetRecord();
    // A machine gets either the dismiss entry or the send-away entry, never both. Dismissing acts
    // at once, while sending away asks first. Without a record at set-up the second is made, and
    // it stays out of the menu until there is a record in a fitting state.
    if (record && record->isSiteMachine) {
        dismissEntry = MakeEntry(
            [this] {
                if (const Ref<FleetManager> fleet = FleetManager::Instance(); fleet && GetMachine().GetRecord()) {
                    bool farSwitch = false;
                    fleet->SendAway(GetMachine().GetRecord()->id, FleetList::kDismiss, farSwitch);
                }
            },
            text::kMachineReturn, IconId::Dismiss, kSendAwaySlot);
    } else {
        sendAwayEntry = MakeEntry([this] { OfferSendAway(); }, text::kMachineReturn, IconId::SendBack, kSendAwaySlot);
    }
    recoverEntry = MakeEntry([this] { GetMachine().Recover(); }, text::kMachineRecover, IconId::Recover, kRecoverSlot);
    indicatorsEntry =
        MakeEntry([this] { GetMachine().ShowIndicators(); }, text::kMachineIndicators, IconId::View, kIndicatorsSlot);
    // Shares slot 0 with the drive entry without meeting it: the drive entry is offered for a
    // machine that is not controlled or is carried, and the work mode only for one that is
    // controlled and not carried.
    if (machine.HasSelectableStates()) {
        workModeEntry =
            MakeEntry([this] { GetMachine().ToggleWorkMode(); }, text::kMachineWorkMode, IconId::Joystick, kDriveSlot);
    }
    // Made for every machine, whether it stands in a zone or not, because OfferWhenControlled uses
    // this entry without testing that it exists.
    zoneEntry = MakeEntry([this] { ToggleZone(); }, text::kMachineZone, IconId::Zone, kZoneSlot);
    spawnZone = root.GetComponentInChildren<MachineSpawnZone>();
    if (spawnZone) {
        spotCheckEntry = MakeEntry([this] { CheckSpot(); }, text::kMachineSpotCheck, IconId::SpotCheck, kZoneSlot);
    }
}

void MachineContextActions::BuildCouplingEntries(GameObject& root) {
    if (const Ref<CouplingPoint> point = root.GetComponentInChildren<CouplingPoint>()) {
        hasCouplingPoint = true;
        // Null when the point is of another kind. The entry and its enabled state then follow the
        // weaker rule, by which the machine can only let go of a coupling.
        hostCoupling = dynamic_cast<HostCouplingPoint*>(point.Get());
        couplingEntry = MakeEntry(
            [this] {
                // A host point can couple and decouple. Any other point can only be released, and
                // only while it is coupled; it is looked up again at the tap instead of being kept
                // from set-up.
                if (hostCoupling) {
                    hostCoupling->ToggleCoupling();
                } else if (const Ref<CouplingPoint> own =
                               GetMachine().GetGameObject().GetComponentInChildren<CouplingPoint>();
                           own && own->IsCoupled()) {
                    own->Decouple(false);
                }
            },
            text::kMachineCoupling, IconId::Coupling, kCouplingSlot);
    }
    cargoHolder = root.GetComponentInChildren<ICargoStraps>();
    if (cargoHolder) {
        // Beside the hitch of the coupling slot, in the service slot that a bed of pieces leaves free.
        cargoHolderEntry = MakeEntry([this] { cargoHolder->ToggleActive(); }, text::kCargoStrapLoad,
                                     IconId::CargoAttach, kLoadBedSlot);
    }
}

void MachineContextActions::BuildLoadEntries(GameObject& root) {
    materialContainers = root.GetComponentsInChildren<MaterialContainer>(true);
    if (!materialContainers.empty()) {
        tankGroup = root.GetComponentInChildren<MaterialContainerGroup>();
        // Material containers joined in a group are filled from the menu, and containers without a
        // group are emptied by a sale. A machine therefore has the refill or the sell entry, not
        // both, and both can use the service slot.
        if (tankGroup) {
            refillEntry = MakeEntry([this] { OfferRefill(); }, text::kMachineRefill, IconId::Dispense, kServiceSlot);
        } else {
            sellLoadEntry =
                MakeEntry([this] { OfferSellLoad(); }, text::kMachineSellLoad, IconId::SellLoad, kServiceSlot);
        }
    }
}

void MachineContextActions::BuildLightEntries(GameObject& root, int control) {
    lights = root.GetComponentInChildren<MachineLights>();
    // An implement gets no light entries of its own, even when it has lights. The beacons are
    // nested here, so they too need the lights part and a machine that is no implement.
    if (control != Machine::kImplement && lights) {
        lightsEntry =
            MakeEntry([this] { lights->ToggleLights(); }, text::kMachineLightsToggle, IconId::Lights, kLightsSlot);
        if (lights->HasBeacons()) {
            beaconsEntry =
                MakeEntry([this] { lights->ToggleBeacons(); }, text::kMachineBeaconsToggle, IconId::Beacons, kZoneSlot);
        }
    }
}

void MachineContextActions::BuildToolEntries(GameObject& root) {
    toolPartA = root.GetComponentInChildren<GroundBlade>();
    if (toolPartA) {
        toolPartAEntry =
            MakeEntry([this] { toolPartA->ToggleBlade(); }, text::kMachineBladeToggle, IconId::Blade, kToolSlot);
    }
    toolPartB = root.GetComponentInChildren<GroundSmoother>();
    if (toolPartB) {
        toolPartBEntry =
            MakeEntry([this] { toolPartB->Toggle(); }, text::kMachineToolToggle, IconId::ToolToggle, kToolSlot);
    }
    roadTool = root.GetComponentInChildren<RoadWorkTool>();
    if (roadTool) {
        // The kind is read once, so label and icon stay as they were at set-up. Any kind other
        // than spreading and milling is presented as paving.
        const std::int32_t kind = roadTool->GetToolKind();
        const TextId label = kind == RoadWorkTool::kSpreading ? text::kMachineSpreadToggle
                             : kind == RoadWorkTool::kMilling ? text::kMachineToolToggle
                                                              : text::kMachinePaveToggle;
        const IconId icon = kind == RoadWorkTool::kSpreading ? IconId::Spread
                            : kind == RoadWorkTool::kMilling ? IconId::Mill
                                                             : IconId::Pave;
        roadToolEntry = MakeEntry([this] { roadTool->ToggleWorking(false); }, label, icon, kToolSlot);
        if (roadTool->HasStowParts()) {
            roadStowEntry =
                MakeEntry([this] { roadTool->ToggleStow(); }, text::kRoadWorkStow, IconId::Blade, kOwnActionSlot);
        }
    }
    dispenser = root.GetComponentInChildren<MaterialDump>();
    if (dispenser) {
        dispenserEntry = MakeEntry([this] { dispenser->Toggle(); }, text::kMachineDump, IconId::Outlet, kToolSlot);
        // The outlet picks its two-position part when it is set up, which may come after this part.
        linkedActionEntry = MakeEntry(
            [this] {
                if (ISwitchablePart* linked = dispenser->GetSwitchTarget()) {
                    linked->Toggle();
                }
            },
            text::kSwitchOutlet, IconId::LinkedAction, kOwnActionSlot);
    }
}

void MachineContextActions::BuildOwnPartEntries(GameObject& root) {
    fuelValue = root.GetComponentInChildren<FillContainer>();
    if (fuelValue) {
        refuelEntry = MakeEntry([this] { OfferRefuel(); }, text::kMachineRefill, IconId::Dispense, kServiceSlot);
    }
    customAction = root.GetComponentInChildren<PartToggleAction>();
    if (customAction) {
        customActionEntry = MakeEntry([this] { customAction->Execute(); }, TextId{customAction->GetLabelTextId()},
                                      customAction->GetIconId(), kOwnActionSlot);
    }
    hinges = root.GetComponentsInChildren<TwoPositionHinge>(true);
    // The group has one entry, named after its first hinge, which also decides the direction in
    // ToggleHinges.
    if (!hinges.empty()) {
        hingeEntry = MakeEntry([this] { ToggleHinges(); }, TextId{hinges.front()->GetDisplayId()}, IconId::PartToggle,
                               kOwnActionSlot);
    }
}

void MachineContextActions::ToggleHinges() {
    // The first hinge sets the target for the whole group, so hinges that stood differently end up
    // alike. With the first closed and the second open, the target is open: the first moves and
    // the second is told the position it already has.
    const int next = hinges.front()->GetPositionIndex() == TwoPositionHinge::kClosed ? TwoPositionHinge::kOpen
                                                                                     : TwoPositionHinge::kClosed;
    for (const Ref<TwoPositionHinge>& hinge : hinges) {
        if (hinge) {
            hinge->SetPosition(next);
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

// Fills the menu of the machine under control. The order of the tests matters: parked comes first
// and leaves a single entry, carried comes next and leaves recovery, unloading and driving, and
// only a machine that is neither reaches its tools and own actions.
void MachineContextActions::OfferWhenControlled() {
    Machine& machine = GetMachine();
    if (machine.IsParked()) {
        // The same stored entry serves for parking and for leaving, so its label is set in both
        // branches; otherwise it would keep the text of the previous menu.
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
        // The icon shows the mode that a tap leads to: the joystick while the machine drives, the
        // drive icon in its other states.
        workModeEntry->iconId = machine.GetState() == Machine::kDriving ? IconId::Joystick : IconId::DriveMode;
        workModeEntry->enabled = !moving;
        entries.push_back(*workModeEntry);
    }
    if (couplingEntry) {
        const Ref<CouplingPoint> own = machine.GetGameObject().GetComponentInChildren<CouplingPoint>();
        // The point must exist, and the machine must stand still outside a zone. Then a host point
        // is always usable, while a plain point is usable only when coupled: a standing trailer
        // that hangs on nothing shows the entry greyed.
        couplingEntry->enabled = !moving && !zoned && own && (own->IsCoupled() || hostCoupling);
        entries.push_back(*couplingEntry);
    }
    Offer(entries, lightsEntry);
    Offer(entries, beaconsEntry);
    if (toolPartAEntry) {
        toolPartAEntry->enabled = toolPartA->IsOnGroundTile();
        entries.push_back(*toolPartAEntry);
    }
    if (toolPartBEntry) {
        // The switch itself: the entry works while the tool part is there and running, on or off.
        toolPartBEntry->enabled = toolPartB->IsActiveAndEnabled();
        entries.push_back(*toolPartBEntry);
    }
    if (roadToolEntry) {
        roadToolEntry->enabled = roadTool->IsEnabledInMachineState() && !zoned;
        entries.push_back(*roadToolEntry);
    }
    if (roadStowEntry) {
        roadStowEntry->enabled = !moving;
        entries.push_back(*roadStowEntry);
    }
    if (zoned) {
        zoneEntry->label = Localization::GetText(text::kMachineZone);
        entries.push_back(*zoneEntry);
    }
    // Two different limits: in a machine state where the outlet does not work the entry is
    // missing, and in a zone it is shown but greyed.
    if (dispenserEntry && dispenser->IsEnabledInMachineState()) {
        dispenserEntry->enabled = !zoned;
        entries.push_back(*dispenserEntry);
    }
    // The outlet is not tested here because this entry is made only together with it. Its target
    // is asked for on every call, as it may be set after this component's set-up.
    if (linkedActionEntry && dispenser->GetSwitchTarget()) {
        entries.push_back(*linkedActionEntry);
    }
    Offer(entries, customActionEntry);
    Offer(entries, hingeEntry);
}

// The perk flag opens the whole group: without it no refill, sale or refuel entry appears,
// whatever the machine carries. It does not matter here whether the machine is controlled.
void MachineContextActions::OfferOnSiteService() {
    if (!PerkModifiers::Get().GetActionMenuFlag()) {
        return;
    }
    if (refillEntry) {
        // The capacity of one container times their number: three containers of 400 give 1200. At
        // a volume of 1200 the entry is greyed, as there is nothing to add.
        const float capacity = tankGroup->GetCapacity() * static_cast<float>(tankGroup->containers.size());
        refillEntry->enabled = tankGroup->GetVolume() < capacity;
        entries.push_back(*refillEntry);
    }
    if (sellLoadEntry) {
        const Ref<MaterialContainer>& first = materialContainers.front();
        const Ref<ILocationMissions> missions = MachineServices::Get().missions;
        const Ref<MachineRecord> record = GetMachine().GetRecord();
        // The running mission's machine delivers its load to the mission.
        const bool onMission =
            missions && missions->IsMissionLoaded() && record && missions->GetMissionMachineId() == record->id;
        sellLoadEntry->enabled = first && first->GetFillRatio() > 0 && !onMission;
        entries.push_back(*sellLoadEntry);
    }
    Offer(entries, refuelEntry);
}

// Rebuilds the list on every call from the stored entries. The returned reference points to this
// component's own list, so its contents last only until the next call.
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
        sendAwayEntry->iconId = rented ? IconId::SendBack : IconId::ToDepot;
        sendAwayEntry->label = Localization::GetText(rented ? text::kMachineReturn : text::kMachineToDepot);
        sendAwayEntry->enabled = !machine.IsCarried();
        entries.push_back(*sendAwayEntry);
    }
    OfferOnSiteService();
    if (spotCheckEntry) {
        const Ref<Machine> controlled = FleetManager::GetCurrentMachine();
        // A deck that hangs on the controlled machine as its implement cannot be checked for that
        // same machine, so the entry is greyed. With no machine under control it stays enabled,
        // and CheckSpot then reports that there is no bay.
        spotCheckEntry->enabled = !(controlled && controlled->GetImplement() == GetMachineRef());
        entries.push_back(*spotCheckEntry);
    }
    if (cargoHolderEntry && cargoHolder->HasCargo()) {
        // Straps go on and come off at a stand.
        cargoHolderEntry->label =
            Localization::GetText(cargoHolder->IsActive() ? text::kCargoUnstrapLoad : text::kCargoStrapLoad);
        cargoHolderEntry->enabled = !machine.IsMoving();
        entries.push_back(*cargoHolderEntry);
    }
    Offer(entries, indicatorsEntry);
    return entries;
}

void MachineContextActions::OnContextActionUsed(std::int32_t mask) {
    const Ref<MachineRecord> record = GetMachine().GetRecord();
    GameplayActionArgs action;
    // A machine without a record reports 0 as its kind. The event still goes out, so listeners
    // must expect that value.
    action.kind = record ? record->id : 0;
    action.code = mask;
    EventChannelRegistry::GameplayAction.Raise(this, action);
}

void MachineContextActions::OfferSendAway() {
    const Ref<MachineRecord> record = GetMachine().GetRecord();
    if (!record) {
        return;
    }
    // The answer to the dialog comes later, so the actions keep the plain id and not the record or
    // this component, either of which may be gone by then.
    const std::int32_t id = record->id;
    // Makes the confirm action for one way of sending away. The fleet is looked up only when the
    // player agrees, and nothing happens if there is none at that time.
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
        const std::int32_t rent = EconomyManager::Get().GetRentSoFar(id).charged;
        PopupManager::ShowConfirm(
            Localization::GetText(text::kMachineReturnTitle),
            Localization::Format(text::kMachineReturnText, GetContextCaption(), SupplyOffer::MoneyText(rent)),
            sendAway(FleetList::kReturnRented), {}, Localization::GetText(text::kYes),
            Localization::GetText(text::kNo));
    } else {
        PopupManager::ShowConfirm(Localization::GetText(text::kMachineToDepotTitle),
                                  Localization::GetText(text::kMachineToDepotText), sendAway(FleetList::kToDepot), {},
                                  Localization::GetText(text::kYes), Localization::GetText(text::kNo));
    }
}

void MachineContextActions::OfferSellLoad() {
    float amount = 0;
    std::int32_t value = 0;
    std::int32_t material = 0;
    for (const Ref<MaterialContainer>& container : materialContainers) {
        if (!container || container->GetFillRatio() <= 0) {
            continue;
        }
        // The fill ratio turns into an amount here, scaled by the perks: a ratio of 0.5 with a
        // capacity of 10 and a factor of 1.2 adds 6.
        amount += container->GetFillRatio() * container->GetCapacity() * CapacityFactor();
        material = container->GetLoadState();
        // Each container is priced at the amount so far, as the buyers at the places price a whole delivery.
        value += RoundMoney(EconomyManager::Get().GetMaterialSalePrice(material, amount).value);
    }
    // Ends the offer before any dialog when there are two or more containers, empty ones included.
    // Past this point the amount, material and value therefore all belong to one container.
    if (materialContainers.size() >= 2) {
        Log::Info("A load in {} containers is sold at a place, not from the menu", materialContainers.size());
        return;
    }
    // The load may have gone between the filling of the menu and the tap; then no dialog opens and
    // nothing is booked.
    if (amount <= 0) {
        return;
    }
    // The price is fixed now: that is what the player agrees to.
    auto sell = [this, value] {
        SaveSlotManager::BookToCurrent(value, LedgerKind::Income, LedgerCategory::MaterialSale);
        for (const Ref<MaterialContainer>& container : materialContainers) {
            if (container) {
                container->Clear(true);
            }
        }
    };
    PopupManager::ShowConfirm(Localization::GetText(text::kSellLoadTitle),
                              Localization::Format(text::kSellLoadText, SupplyOffer::AmountText(amount, material),
                                                   SupplyOffer::MaterialName(material), SupplyOffer::MoneyText(value)),
                              std::move(sell), {}, Localization::GetText(text::kConfirm),
                              Localization::GetText(text::kCancel));
}

void MachineContextActions::OfferRefill() {
    const float capacity = tankGroup->GetCapacity() * static_cast<float>(tankGroup->containers.size());
    // The free share of the whole group, scaled by the perks: a quarter full with a capacity of
    // 1000 and a factor of 1.2 gives 0.75 * 1.2 * 1000 = 900. Price and offer both use this
    // amount, while the action simply sets the group to full.
    const float missing = (1.0f - tankGroup->GetFillRatio()) * CapacityFactor() * capacity;
    const std::int32_t price = RoundMoney(EconomyManager::GetMaterialValue(SupplyOffer::kRefillMaterial, missing));
    SupplyOffer::Offer(missing, SupplyOffer::kRefillMaterial, price, [this] { tankGroup->SetFillRatio(1.0f); });
}

void MachineContextActions::OfferRefuel() {
    SupplyOffer::OfferRefuel(fuelValue);
}

void MachineContextActions::ToggleZone() {
    Machine& machine = GetMachine();
    // The linked zone may be of another type, or there may be none; the cast then gives null and
    // the tap does nothing. The zone itself decides whether this parks the machine or lets it out,
    // so both labels lead here.
    if (auto* zone = dynamic_cast<MachineSpawnZone*>(machine.GetLinkedZone().Get())) {
        zone->ToggleParking(machine);
    }
}

void MachineContextActions::CheckSpot() {
    const Ref<Machine> controlled = FleetManager::GetCurrentMachine();
    // The deck is checked for the machine under control, not for the one whose menu is open. With
    // no controlled machine the answer is the same as for a full deck.
    const bool fits = spawnZone && controlled && spawnZone->HasSpotFor(*controlled);
    PopupManager::ShowToastById(fits ? text::kMachineSpotFree : text::kNoBayForMachine, kSpotToastId, true,
                                kSpotToastSeconds, 0.0f);
}

void MachineContextActions::DescribeFields(FieldTable<MachineContextActions>& fields) {
    // Adds no fields of its own: parts and entries are found and built again at set-up, so none of
    // them belongs in the field table.
    fields.Inherit<MachineComponent>();
}

SITEWORK_MACHINE_PART(MachineContextActions);

} // namespace sitework
