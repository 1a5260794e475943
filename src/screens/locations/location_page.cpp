// A page of the place view: what the place is, and its service.
#include "screens/locations/location_page.h"

#include "career/finance/economy_manager.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_record.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "locations/core/location.h"
#include "machines/actions/supply_offer.h"
#include "machines/core/expansion_stage.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "screens/career/site_card.h"
#include "screens/fleet/fleet_window.h"
#include "screens/locations/location_view.h"
#include "screens/showroom/showroom_screen.h"
#include "texts/career.h"
#include "texts/fleet.h"
#include "texts/showroom.h"

#include <cmath>

namespace sitework {

namespace {

constexpr float kPercent = 100.0f;

std::string MachineName(const MachineRecord& record) {
    return LocalizationManager::GetTextByName(record.modelName);
}

// Null means there is no fleet manager, which callers treat like an empty depot. The pointer leads
// into the manager's own list, not to a copy, so fetch it again for each use instead of keeping
// it.
const std::vector<Ref<MachineRecord>>* DepotRecords() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    return fleet ? &fleet->GetFleetList().atDepot : nullptr;
}

} // namespace

void LocationPage::DescribeFields(FieldTable<LocationPage>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("service", &LocationPage::service);
    fields.Require("bodyText", &LocationPage::bodyText);
    fields.Require("statusText", &LocationPage::statusText);
    // Optional, unlike the two texts: Populate tests the card for null before use but writes to
    // the texts unchecked.
    fields.Add("siteCard", &LocationPage::siteCard);
}
SITEWORK_COMPONENT(LocationPage);

const Location* LocationPage::ShownLocation() const {
    const Ref<LocationView> view = Owner().As<LocationView>();
    return view ? view->GetLocation() : nullptr;
}

// Null without a location, without a current profile, or when the location's indicatorValue is 0.
// Otherwise that value is looked up among sites of one kind, so the same number can mean a
// workshop on one page and a gas station on another. Anything but Repair searches the gas
// stations, so the result has meaning just for the two service pages.
SiteRecord* LocationPage::GetSite() const {
    const Location* location = ShownLocation();
    GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    if (!location || !profile || location->indicatorValue == 0) {
        return nullptr;
    }
    GameStateData& data = profile->GetData();
    return data.FindSite(service == Service::Repair ? SiteKind::Workshop : SiteKind::GasStation,
                         location->indicatorValue);
}

Ref<MachineRecord> LocationPage::ServicedMachine() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const std::int32_t id = fleet ? fleet->GetCurrentMachineTypeId() : 0;
    // A missing fleet manager gives id 0, so this one test also keeps the null fleet from being
    // dereferenced.
    const Ref<MachineRecord> record = id != 0 ? fleet->GetFleetList().FindRecord(id) : Ref<MachineRecord>();
    // The current machine counts only while it is both bought and in the world; otherwise the
    // caller gets an empty Ref, as if there were no machine.
    return record && record->IsBought() && record->IsInWorld() ? record : Ref<MachineRecord>();
}

void LocationPage::Populate() {
    switch (service) {
    case Service::Showroom: {
        bodyText->SetText(Localization::GetText(text::kPlaceDepotText));
        const auto* depot = DepotRecords();
        const std::size_t count = depot ? depot->size() : 0;
        statusText->SetText(count == 0 ? Localization::GetText(text::kPlaceDepotEmpty)
                                       : Localization::Format(text::kPlaceDepotCount, count));
        return;
    }
    case Service::Repair:
    case Service::Refuel: {
        const bool repair = service == Service::Repair;
        bodyText->SetText(Localization::GetText(repair ? text::kPlaceWorkshopText : text::kPlaceGasStationText));
        SiteRecord* site = GetSite();
        if (siteCard) {
            // Hidden when no site is found, so the card does not go on showing an earlier one.
            siteCard->GetGameObject().SetActive(site != nullptr);
            if (site) {
                siteCard->Set(*site, {this, &LocationPage::Refresh});
            }
        }
        const Ref<MachineRecord> machine = ServicedMachine();
        const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
        // The order of these tests picks the message. The lock comes first, since a locked site
        // that is not owned would otherwise ask to be bought. A missing site falls through to the
        // buy-first text, and the machine is dereferenced only in the last branch, after its null
        // test.
        if (site && profile && site->IsLocked(profile->GetEvoStage())) {
            statusText->SetText(Localization::Format(text::kSiteLocked, PlotOfStage(site->GetRequiredStage())));
        } else if (!site || !site->IsOwned()) {
            statusText->SetText(Localization::GetText(text::kPlaceBuyFirst));
        } else if (!machine) {
            statusText->SetText(Localization::GetText(text::kPlaceServiceNoMachine));
        } else {
            statusText->SetText(repair ? RepairStatus(*machine) : RefuelStatus(*machine));
        }
        return;
    }
    }
}

std::string LocationPage::RepairStatus(const MachineRecord& record) const {
    const std::optional<std::int32_t> price = FleetWindow::RepairPrice(record);
    // The same price and condition tests as in HasAction, so the text and the button agree. They
    // also guarantee that the price dereferenced below holds a value.
    if (!price || record.GetCondition() >= 1.0f) {
        return Localization::Format(text::kPlaceRepairNothing, MachineName(record));
    }
    const std::int32_t wear = ShowroomScreen::WearPercent(record.GetCondition());
    return Localization::Format(text::kPlaceRepairOffer, MachineName(record), wear,
                                ValueTextFormatter::FormatMoney(*price));
}

std::string LocationPage::RefuelStatus(const MachineRecord& record) const {
    const Ref<FillContainer> tank = FleetWindow::ServicedTank(record);
    if (!tank) {
        return Localization::Format(text::kPlaceRefuelNothing, MachineName(record));
    }
    // No quote for an existing tank reads as full; a machine without a tank was answered above
    // with its own text.
    if (!SupplyOffer::QuoteRefuel(*tank)) {
        return Localization::Format(text::kPlaceRefuelFull, MachineName(record));
    }
    // Truncated, not rounded: a level of 0.999 gives 99.9 and shows as 99, so a tank just short of
    // full is not announced as 100 percent.
    return Localization::Format(text::kPlaceRefuelOffer, MachineName(record),
                                static_cast<int>(std::trunc(tank->GetFillLevel() * kPercent)));
}

bool LocationPage::HasAction() const {
    switch (service) {
    case Service::Showroom: {
        const auto* depot = DepotRecords();
        return depot && !depot->empty() && ShowroomScreen::Instance();
    }
    case Service::Repair: {
        const SiteRecord* site = GetSite();
        const Ref<MachineRecord> machine = ServicedMachine();
        // What counts is that a price exists, not its amount: a price of 0 would still offer the
        // repair.
        return site && site->IsOwned() && machine && machine->GetCondition() < 1.0f &&
               FleetWindow::RepairPrice(*machine);
    }
    case Service::Refuel: {
        const SiteRecord* site = GetSite();
        const Ref<MachineRecord> machine = ServicedMachine();
        const Ref<FillContainer> tank = machine ? FleetWindow::ServicedTank(*machine) : Ref<FillContainer>();
        return site && site->IsOwned() && tank && SupplyOffer::QuoteRefuel(*tank);
    }
    }
    return false;
}

// Depends on the service alone, so a label comes back even while HasAction is false.
std::string LocationPage::ActionLabel() const {
    switch (service) {
    case Service::Showroom: return Localization::GetText(text::kPlaceShowroom);
    case Service::Repair: return Localization::GetText(text::kFleetRepair);
    case Service::Refuel: return Localization::GetText(text::kFleetRefuel);
    }
    return {};
}

void LocationPage::RunAction() {
    // Asked again here because the depot, the machine or the site may have changed since the view
    // last asked.
    if (!HasAction()) {
        return;
    }
    switch (service) {
    case Service::Showroom: {
        const auto* depot = DepotRecords();
        const Ref<ShowroomScreen> screen = ShowroomScreen::Instance();
        if (depot && !depot->empty() && screen) {
            // Opens on the first machine of the depot list; front() on an empty list is undefined,
            // hence the test before it.
            screen->Show(depot->front());
        }
        return;
    }
    case Service::Repair: FleetWindow::OfferRepair(ServicedMachine(), {this, &LocationPage::Refresh}); return;
    case Service::Refuel: {
        const Ref<MachineRecord> machine = ServicedMachine();
        SupplyOffer::OfferRefuel(machine ? FleetWindow::ServicedTank(*machine) : Ref<FillContainer>(),
                                 {this, &LocationPage::Refresh});
        return;
    }
    }
}

// Passed as the callback to the site card and to the repair and refuel offers. Reloading the page
// is not enough, as the action button belongs to the view: once a repair brings the condition to
// 1.0, HasAction turns false and the view has to ask again.
void LocationPage::Refresh() {
    Reload(true);
    if (const Ref<LocationView> view = Owner().As<LocationView>()) {
        view->RefreshAction();
    }
}

} // namespace sitework
