// A career menu list of machines on tiles that its filter page narrows by machine type, by a feature the machine must
// have and by what the machine is doing; a toggle on the menu switches the filter on and off.
#include "screens/fleet/machine_list_window.h"

#include "data/config/app_config.h"
#include "engine_api/resources/field_table.h"
#include "locations/core/location_manager.h"
#include "machines/fleet/fleet_manager.h"
#include "screens/fleet/i_machine_menu_host.h"
#include "texts/fleet.h"
#include "ui/controls/animated_toggle.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"

namespace sitework {

// The filter starts at the list's own "any" state, so IsFilterActive is false until a choice
// arrives. Passing 0 for every list would not do, since the value for "any" differs between lists.
MachineListWindow::MachineListWindow(std::int32_t filterPageId, std::int32_t anyState, std::int32_t alsoInUse)
    : filterPageId(filterPageId), anyState(anyState), alsoInUse(alsoInUse), filterState(anyState) {}

void MachineListWindow::DescribeFields(FieldTable<MachineListWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("carousel", &MachineListWindow::carousel);
    fields.Require("cellPrefab", &MachineListWindow::cellPrefab);
    fields.Add("cellPrefabSmall", &MachineListWindow::cellPrefabSmall);
    fields.Add("filterToggle", &MachineListWindow::filterToggle);
    fields.Add("tileSize", &MachineListWindow::tileSize);
    fields.Add("filterPageId", &MachineListWindow::filterPageId);
}

// A list without a small tile shows the wide one on small screens too.
const MachineTile& MachineListWindow::CellPrefab() const {
    return smallScreen && cellPrefabSmall ? *cellPrefabSmall : *cellPrefab;
}

void MachineListWindow::Initialize() {
    // Read before the base class sets the carousel up, so that CellPrefab already picks the tile
    // for this screen.
    smallScreen = AppConfig::IsSmallScreen();
    cellPrefab->GetGameObject().SetActive(false);
    if (cellPrefabSmall) {
        cellPrefabSmall->GetGameObject().SetActive(false);
    }
    CarouselWindow::Initialize();
}

void MachineListWindow::SetFilter(std::int32_t type, std::int32_t feature, std::int32_t state) {
    filterType = type;
    filterFeature = feature;
    filterState = state;
}

// Only stores the choice. The tiles follow when FillItems next runs, which tests each record with
// Matches.
void MachineListWindow::ApplyFilter(std::int32_t category, std::int32_t feature, std::int32_t option) {
    SetFilter(category, feature, option);
}

// All three tests must pass, and one left at "any" passes every record. The extra state counts
// only under the in-use option: a record in alsoInUse passes there and under its own state, but
// not under a third one.
bool MachineListWindow::Matches(const MachineRecord& record) const {
    const bool type = filterType == kAnyCategory || filterType == record.machineType;
    const bool feature = filterFeature == kAnyFeature || record.HasFeature(filterFeature);
    const bool state = filterState == anyState || filterState == record.state ||
                       (filterState == MachineRecord::kInUse && record.state == alsoInUse);
    return type && feature && state;
}

void MachineListWindow::ShowFilterWindow() {
    if (const Ref<MenuPanel> panel = Owner()) {
        panel->ShowPage(filterPageId);
    }
}

void MachineListWindow::FillItems(bool (MachineRecord::*listed)() const) {
    items.clear();
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (MachineRecord& record : fleet->records) {
            if (!(record.*listed)() || !Matches(record)) {
                continue;
            }
            // The entry refers to the fleet's own record, so a tile that is refreshed later reads
            // the machine's present state.
            items.emplace_back(Ref<MachineRecord>(record));
        }
    }
    carousel->ReloadData(0.0f);
    // Also reached without a fleet manager: the list is then empty and the player gets the same
    // message.
    if (items.empty()) {
        PopupManager::ShowMessageById(text::kFleetEmptyTitle, text::kFleetEmptyText);
    }
}

void MachineListWindow::ReloadInPlace() {
    // Taken before the reload, which refills the carousel and would lose the place.
    const float kept = carousel->ScrollPosition();
    Reload(true);
    carousel->SetScrollPosition(kept); // within the new list's length
}

void MachineListWindow::ShowFilterToggle(std::optional<bool> interactable) {
    if (!filterToggle) {
        return;
    }
    filterToggle->SetVisible(true);
    if (interactable) {
        filterToggle->SetInteractable(*interactable);
    }
    // Set silently and before the handler is added: a notified switch to on would run
    // OnFilterToggled and open the filter page unasked.
    filterToggle->SetIsOnWithoutNotify(IsFilterActive());
    if (filterToggle->animator) {
        filterToggle->UpdateState(IsFilterActive());
    }
    // Each call adds the handler, so HideFilterToggle has to take it off before the toggle is
    // shown again.
    filterToggle->GetValueChangedEvent().Add({this, &MachineListWindow::OnFilterToggled});
}

void MachineListWindow::HideFilterToggle(bool disable) {
    if (!filterToggle) {
        return;
    }
    if (disable) {
        filterToggle->SetInteractable(false);
    }
    filterToggle->SetVisible(false);
    filterToggle->GetValueChangedEvent().Remove({this, &MachineListWindow::OnFilterToggled});
}

// Switching on changes no filter yet; it only leads to the page where one is chosen. Switching off
// resets all three parts and reloads at once.
void MachineListWindow::OnFilterToggled(bool on) {
    if (on) {
        ShowFilterWindow();
        return;
    }
    SetFilter(kAnyCategory, kAnyFeature, anyState);
    Reload(true);
}

// Null without an owner, and also when the owning panel is no machine menu host; DeliveryPlace
// then falls back to the company's yard.
Ref<IMachineMenuHost> MachineListWindow::Host() const {
    const Ref<MenuPanel> panel = Owner();
    return panel ? panel.As<IMachineMenuHost>() : Ref<IMachineMenuHost>();
}

std::string MachineListWindow::DeliveryPlace() const {
    const Ref<IMachineMenuHost> host = Host();
    return host ? host->GetCurrentPlace() : std::string(LocationManager::kCompanyYardName);
}

} // namespace sitework
