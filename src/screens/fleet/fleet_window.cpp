#include "screens/fleet/fleet_window.h"

#include "data/config/app_config.h"
#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "screens/fleet/fleet_summary_widget.h"
#include "screens/fleet/i_machine_menu_host.h"
#include "services/analytics/analytics_events.h"
#include "ui/controls/animated_toggle.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"

namespace sitework {

namespace {

constexpr TextId kPlaceTitle{137};
constexpr TextId kPlaceText{138};
constexpr TextId kToDepotTitle{144};
constexpr TextId kToDepotText{145};
constexpr TextId kRequestTitle{146};
constexpr TextId kRequestText{147};
constexpr TextId kEmptyTitle{1650};
constexpr TextId kEmptyText{1651};

/// Where machines come when the hosting panel names no place: the company's yard.
constexpr std::string_view kDefaultPlace = "CompanyYard";

Ref<FleetManager> Fleet() {
    return FleetManager::Instance();
}

} // namespace

void FleetWindow::DescribeFields(FieldTable<FleetWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("carousel", &FleetWindow::carousel);
    fields.Require("cellPrefab", &FleetWindow::cellPrefab);
    fields.Add("cellPrefabSmall", &FleetWindow::cellPrefabSmall);
    fields.Add("filterToggle", &FleetWindow::filterToggle);
    fields.Add("tileSize", &FleetWindow::tileSize);
    fields.Add("summary", &FleetWindow::summary);
    fields.Add("filterPageId", &FleetWindow::filterPageId);
}
SITEWORK_COMPONENT(FleetWindow);

const MachineTile& FleetWindow::CellPrefab() const {
    return smallScreen && cellPrefabSmall ? *cellPrefabSmall : *cellPrefab;
}

void FleetWindow::Initialize() {
    smallScreen = AppConfig::IsSmallScreen();
    cellPrefab->GetGameObject().SetActive(false);
    if (cellPrefabSmall) {
        cellPrefabSmall->GetGameObject().SetActive(false);
    }
    CarouselWindow::Initialize();
}

Ref<IMachineMenuHost> FleetWindow::Host() const {
    const Ref<MenuPanel> panel = Owner();
    return panel ? panel.As<IMachineMenuHost>() : Ref<IMachineMenuHost>();
}

std::string FleetWindow::DeliveryPlace() const {
    const Ref<IMachineMenuHost> host = Host();
    return host ? host->GetCurrentPlace() : std::string(kDefaultPlace);
}

void FleetWindow::RequestLoadingTransition() {
    if (const Ref<IMachineMenuHost> host = Host()) {
        host->RequestLoadingTransition();
    }
}

void FleetWindow::SetFilter(std::int32_t type, std::int32_t feature, std::int32_t state) {
    filterType = type;
    filterFeature = feature;
    filterState = state;
}

void FleetWindow::ApplyFilter(std::int32_t category, std::int32_t feature, std::int32_t option) {
    SetFilter(category, feature, option);
}

bool FleetWindow::Matches(const MachineRecord& record) const {
    const bool type = filterType == kAnyCategory || filterType == record.machineType;
    const bool feature = filterFeature == kAnyFeature || record.HasFeature(filterFeature);
    // The in-use choice also shows the rented machines.
    const bool state = filterState == kAnyState || filterState == record.state ||
                       (filterState == MachineRecord::kInUse && record.state == MachineRecord::kRented);
    return type && feature && state;
}

void FleetWindow::ShowFilterWindow() {
    if (const Ref<MenuPanel> panel = Owner()) {
        panel->ShowPage(filterPageId);
    }
}

void FleetWindow::Populate() {
    items.clear();
    if (const Ref<FleetManager> fleet = Fleet()) {
        for (MachineRecord& record : fleet->records) {
            if (!record.IsOwnedState() || !Matches(record)) {
                continue;
            }
            items.emplace_back(Ref<MachineRecord>(record));
        }
    }
    carousel->ReloadData(0.0f);
    if (summary) {
        summary->SetVisible(true);
    }
    if (items.empty()) {
        PopupManager::ShowMessageById(kEmptyTitle, kEmptyText);
    }
}

void FleetWindow::OnOpened() {
    CarouselWindow::OnOpened();
    if (filterToggle) {
        filterToggle->SetVisible(true);
        filterToggle->SetIsOnWithoutNotify(IsFilterActive());
        if (filterToggle->animator) {
            filterToggle->UpdateState(IsFilterActive());
        }
        filterToggle->GetValueChangedEvent().Add({this, &FleetWindow::OnFilterToggled});
    }
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kOpenedEvent));
}

void FleetWindow::OnClosed() {
    CarouselWindow::OnClosed();
    if (filterToggle) {
        filterToggle->SetVisible(false);
        filterToggle->GetValueChangedEvent().Remove({this, &FleetWindow::OnFilterToggled});
    }
}

void FleetWindow::OnFilterToggled(bool on) {
    // Switching the filter on chooses it on the filter page; switching it off shows every machine again.
    if (on) {
        ShowFilterWindow();
        return;
    }
    SetFilter(kAnyCategory, kAnyFeature, kAnyState);
    Reload(true);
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
    PopupManager::ShowConfirmDefault(Localization::GetText(kPlaceTitle), Localization::GetText(kPlaceText),
                                     {this, [this, entry] { PlaceMachine(entry); }});
}

void FleetWindow::ConfirmUseMachine(const MachineEntry& entry) {
    if (!entry.record || !entry.record->IsInWorld()) {
        return;
    }
    PopupManager::ShowConfirmDefault(Localization::GetText(kToDepotTitle), Localization::GetText(kToDepotText),
                                     {this, [this, entry] { UseMachine(entry); }});
}

void FleetWindow::ConfirmRequestMachine(const MachineEntry& entry) {
    if (!entry.record || entry.record->state != MachineRecord::kAtDepot) {
        return;
    }
    PopupManager::ShowConfirmDefault(Localization::GetText(kRequestTitle), Localization::GetText(kRequestText),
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
