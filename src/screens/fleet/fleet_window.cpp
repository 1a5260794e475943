// The career menu's list of the company's own machines, one tile each, with what can be done with each: take it over,
// send it to the depot or back to the rental company, bring it from the depot, or put it at a free spot.
#include "screens/fleet/fleet_window.h"

#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/actions/supply_offer.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "screens/fleet/fleet_summary_widget.h"
#include "screens/fleet/i_machine_menu_host.h"
#include "services/analytics/analytics_events.h"
#include "texts/common.h"
#include "texts/fleet.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

#include <utility>

namespace sitework {

namespace {

Ref<FleetManager> Fleet() {
    return FleetManager::Instance();
}

/// A repair brings the machine back to this condition.
constexpr float kRepairedCondition = 1.0f;

// Null when there is no current game state. RepairPrice and ServicedTank treat that like a company
// without a workshop or gas station and offer nothing.
const GameStateData* Profile() {
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    return profile ? &profile->GetData() : nullptr;
}

/// Asked as the machine's own menu asks it: a yes or a no.
void AskYesOrNo(TextId title, TextId text, Action onYes) {
    // The empty action between the two texts belongs to No: declining leaves everything as it was.
    PopupManager::ShowConfirmByIdWithTexts(title, text, std::move(onYes), {}, Localization::GetText(text::kYes),
                                           Localization::GetText(text::kNo));
}

} // namespace

void FleetWindow::DescribeFields(FieldTable<FleetWindow>& fields) {
    fields.Inherit<MachineListWindow>();
    // Added rather than required, which is why Populate and RefreshCells test it before use.
    fields.Add("summary", &FleetWindow::summary);
}
SITEWORK_COMPONENT(FleetWindow);

void FleetWindow::RequestLoadingTransition() {
    // Without a host the request is dropped; the machine's move has already been made by then and
    // does not depend on it.
    if (const Ref<IMachineMenuHost> host = Host()) {
        host->RequestLoadingTransition();
    }
}

void FleetWindow::Populate() {
    // The filter page applies the same test when it decides which categories the fleet has, so the
    // two must change together.
    FillItems(&MachineRecord::IsOwnedState);
    if (summary) {
        // Showing the counters also recounts them, so a refill of the list needs no separate
        // Refresh.
        summary->SetVisible(true);
    }
}

void FleetWindow::OnOpened() {
    CarouselWindow::OnOpened();
    ShowFilterToggle(std::nullopt);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kOpenedEvent));
}

void FleetWindow::OnClosed() {
    CarouselWindow::OnClosed();
    HideFilterToggle(false);
}

void FleetWindow::SelectMachine(const MachineEntry& entry) {
    const Ref<FleetManager> fleet = Fleet();
    if (!fleet || !entry.record || !entry.record->IsInWorld()) {
        return;
    }
    // The menu closes to the game view only when the switch worked; after a refusal the window
    // stays open with its list as it was.
    if (fleet->SwitchToMachine(entry.record->machine, false, false)) {
        SendToOwner(kCloseToHud);
    }
}

void FleetWindow::ConfirmPlaceMachine(const MachineEntry& entry) {
    if (!entry.record || !entry.record->IsInWorld()) {
        return;
    }
    // The entry is copied into the callback, because the reference is only sure to be valid during
    // this call while the answer comes later. PlaceMachine then repeats the checks, since the
    // machine may have left the world while the question was open. The depot and request questions
    // below follow the same pattern.
    PopupManager::ShowConfirmDefault(Localization::GetText(text::kFleetPlaceTitle),
                                     Localization::GetText(text::kFleetPlaceText),
                                     {this, [this, entry] { PlaceMachine(entry); }});
}

void FleetWindow::ConfirmUseMachine(const MachineEntry& entry) {
    if (!entry.record || !entry.record->IsInWorld()) {
        return;
    }
    AskYesOrNo(text::kMachineToDepotTitle, text::kMachineToDepotText, {this, [this, entry] { UseMachine(entry); }});
}

void FleetWindow::ConfirmRequestMachine(const MachineEntry& entry) {
    if (!entry.record || entry.record->state != MachineRecord::kAtDepot) {
        return;
    }
    AskYesOrNo(text::kFleetRequestTitle, text::kFleetRequestText, {this, [this, entry] { RequestMachine(entry); }});
}

void FleetWindow::PlaceMachine(const MachineEntry& entry) {
    // The machine object is tested as well as the state, because it is dereferenced here; the
    // other actions hand the fleet an id or a reference instead.
    if (!entry.record || !entry.record->IsInWorld() || !entry.record->machine) {
        return;
    }
    AnalyticsEvents::DialogEvent(entry.record->modelName);
    entry.record->machine->PlaceAtFreeSpot();
    // The machine stays out in the world, so the set of tiles does not change and redrawing them
    // is enough. Sending it to the depot changes its state and needs a reload.
    RefreshCells();
}

void FleetWindow::UseMachine(const MachineEntry& entry) {
    const Ref<FleetManager> fleet = Fleet();
    if (!fleet || !entry.record || !entry.record->IsInWorld()) {
        return;
    }
    // Filled in by SendAway. It starts as false so that no transition is requested unless the call
    // reports a far switch.
    bool farSwitch = false;
    fleet->SendAway(entry.record->id, FleetList::kToDepot, farSwitch);
    // After the reload only the local flag is read, so nothing below depends on the entry still
    // being listed.
    ReloadInPlace();
    if (farSwitch) {
        RequestLoadingTransition();
    }
}

void FleetWindow::RequestMachine(const MachineEntry& entry) {
    const Ref<FleetManager> fleet = Fleet();
    if (!fleet || !entry.record || entry.record->state != MachineRecord::kAtDepot) {
        return;
    }
    // The delivery place is read when the player has agreed, not when the question was opened.
    fleet->RequestMachineAt(entry.record->id, DeliveryPlace(), false, false);
    ReloadInPlace();
}

void FleetWindow::ReturnRentedMachine(const MachineEntry& entry) {
    const Ref<FleetManager> fleet = Fleet();
    // Only a running rent can be ended here; an owned machine or one at the depot is left alone
    // even if its tile calls this.
    if (!fleet || !entry.record || entry.record->state != MachineRecord::kRented) {
        return;
    }
    bool farSwitch = false;
    fleet->SendAway(entry.record->id, FleetList::kReturnRented, farSwitch);
    if (farSwitch) {
        RequestLoadingTransition();
    }
    Reload(true);
}

void FleetWindow::RefreshCells() {
    carousel->RefreshActiveCells();
    if (summary) {
        summary->Refresh();
    }
}

std::optional<std::int32_t> FleetWindow::RepairPrice(const MachineRecord& record) {
    const GameStateData* profile = Profile();
    // No price means that no repair is on offer, which differs from a price of zero. OfferRepair
    // relies on this and stays silent without a price.
    if (!profile || profile->GetWorkshopCount() < 1 || !record.IsInWorld()) {
        return std::nullopt;
    }
    // Rounded once here, so that the amount named in the question is the one compared with the
    // company's money.
    return RoundMoney(EconomyManager::Get().GetRepairCost(record.id).value);
}

Ref<FillContainer> FleetWindow::ServicedTank(const MachineRecord& record) {
    const GameStateData* profile = Profile();
    if (!profile || profile->GetGasStationCount() < 1 || !record.IsInWorld() || !record.machine) {
        return {};
    }
    // A machine with no tank among its child objects also gives an empty reference, the same
    // result as a missing gas station.
    return record.machine->GetGameObject().GetComponentInChildren<FillContainer>();
}

void FleetWindow::ConfirmRepairMachine(const MachineEntry& entry) {
    OfferRepair(entry.record, {this, [this] { RefreshCells(); }});
}

// Static and given its follow-up as an action, so it can be used without this window. The record
// is taken by value because the confirmation callback outlives the call.
void FleetWindow::OfferRepair(Ref<MachineRecord> record, Action after) {
    if (!record) {
        return;
    }
    const std::optional<std::int32_t> price = RepairPrice(*record);
    // The share still missing to full condition: a machine at 0.7 gives 0.3, which is what
    // RepairMachine receives. At 1.0 the result is 0 and no question is asked.
    const float repair = kRepairedCondition - record->GetCondition();
    if (!price || repair <= 0) {
        return;
    }
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    const std::string money = ValueTextFormatter::FormatMoney(*price);
    // Having exactly the price is enough: with 500 in hand a repair for 500 is offered, with 499
    // the message appears instead. Without a profile nothing can be paid, so that case ends here
    // too.
    if (!profile || profile->GetMoney() < *price) {
        PopupManager::ShowMessage(Localization::GetText(text::kTransportFeeTitle),
                                  Localization::Format(text::kTransportFeeMissing, money));
        return;
    }
    PopupManager::ShowConfirmDefault(
        Localization::GetText(text::kFleetRepairTitle),
        Localization::Format(text::kFleetRepairText, LocalizationManager::GetTextByName(record->modelName), money),
        [record, repair, after] {
            // The fleet is looked up again when the player agrees, as it may have gone since the
            // question was opened.
            if (const Ref<FleetManager> fleet = FleetManager::Instance(); fleet && record) {
                fleet->RepairMachine(record->id, repair);
            }
            // The action may be empty, as it is by default.
            if (after) {
                after();
            }
        });
}

void FleetWindow::ConfirmRefuelMachine(const MachineEntry& entry) {
    if (!entry.record) {
        return;
    }
    // The refresh is passed on as an action, so tiles and counters are redrawn when the offer runs
    // it, not when the question opens.
    SupplyOffer::OfferRefuel(ServicedTank(*entry.record), {this, [this] { RefreshCells(); }});
}

void FleetWindow::ShowInShowroom(const MachineEntry& entry) {
    if (entry.record) {
        showroomRequested.Raise(entry.record);
    }
}

} // namespace sitework
