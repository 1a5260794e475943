#include "screens/fleet/fleet_window.h"

#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "screens/fleet/fleet_summary_widget.h"
#include "screens/fleet/i_machine_menu_host.h"
#include "services/analytics/analytics_events.h"
#include "texts/fleet.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {

Ref<FleetManager> Fleet() {
    return FleetManager::Instance();
}

} // namespace

void FleetWindow::DescribeFields(FieldTable<FleetWindow>& fields) {
    fields.Inherit<MachineListWindow>();
    fields.Add("summary", &FleetWindow::summary);
}
SITEWORK_COMPONENT(FleetWindow);

void FleetWindow::RequestLoadingTransition() {
    if (const Ref<IMachineMenuHost> host = Host()) {
        host->RequestLoadingTransition();
    }
}

void FleetWindow::Populate() {
    FillItems(&MachineRecord::IsOwnedState);
    if (summary) {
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
    if (fleet->SwitchToMachine(entry.record->machine, false, false)) {
        SendToOwner(kCloseCommand);
    }
}

void FleetWindow::ConfirmPlaceMachine(const MachineEntry& entry) {
    if (!entry.record || !entry.record->IsInWorld()) {
        return;
    }
    PopupManager::ShowConfirmDefault(Localization::GetText(text::kFleetPlaceTitle),
                                     Localization::GetText(text::kFleetPlaceText),
                                     {this, [this, entry] { PlaceMachine(entry); }});
}

void FleetWindow::ConfirmUseMachine(const MachineEntry& entry) {
    if (!entry.record || !entry.record->IsInWorld()) {
        return;
    }
    PopupManager::ShowConfirmDefault(Localization::GetText(text::kMachineToDepotTitle),
                                     Localization::GetText(text::kMachineToDepotText),
                                     {this, [this, entry] { UseMachine(entry); }});
}

void FleetWindow::ConfirmRequestMachine(const MachineEntry& entry) {
    if (!entry.record || entry.record->state != MachineRecord::kAtDepot) {
        return;
    }
    PopupManager::ShowConfirmDefault(Localization::GetText(text::kFleetRequestTitle),
                                     Localization::GetText(text::kFleetRequestText),
                                     {this, [this, entry] { RequestMachine(entry); }});
}

void FleetWindow::PlaceMachine(const MachineEntry& entry) {
    if (!entry.record || !entry.record->IsInWorld() || !entry.record->machine) {
        return;
    }
    AnalyticsEvents::DialogEvent(entry.record->modelName);
    entry.record->machine->PlaceAtFreeSpot();
    RefreshCells();
}

void FleetWindow::UseMachine(const MachineEntry& entry) {
    const Ref<FleetManager> fleet = Fleet();
    if (!fleet || !entry.record || !entry.record->IsInWorld()) {
        return;
    }
    bool farSwitch = false;
    fleet->SendAway(entry.record->id, FleetList::kToDepot, farSwitch);
    RefreshCells();
    if (farSwitch) {
        RequestLoadingTransition();
    }
}

void FleetWindow::RequestMachine(const MachineEntry& entry) {
    const Ref<FleetManager> fleet = Fleet();
    if (!fleet || !entry.record || entry.record->state != MachineRecord::kAtDepot) {
        return;
    }
    fleet->RequestMachineAt(entry.record->id, DeliveryPlace(), false, false);
    RefreshCells();
}

void FleetWindow::ReturnRentedMachine(const MachineEntry& entry) {
    const Ref<FleetManager> fleet = Fleet();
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

void FleetWindow::ShowInShowroom(const MachineEntry& entry) {
    if (entry.record) {
        showroomRequested.Raise(entry.record);
    }
}

} // namespace sitework
