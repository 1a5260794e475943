// The career menu's list of the company's own cargo: one row for each kind it has, in the store or out in the world,
// whose orders send pieces out of the store to the job's site, onto the machine in the player's hands, to the place the
// player stands at, back into the store, or into cash.
#include "screens/cargo/cargo_stock_page.h"

#include "cargo/manager/cargo_manager.h"
#include "cargo/receivers/cargo_holder.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "screens/career/game_page_panel.h"
#include "screens/cargo/cargo_row.h"
#include "texts/career.h"
#include "texts/cargo.h"
#include "ui/controls/animated_button.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

namespace {

// Palette colours of the mode button's icon: plain for all cargo, highlighted while narrowed to a job's needs.
constexpr int kPlainColour = 1;
constexpr int kNarrowedColour = 12;

// A missing name counts as 0 needed. Using find rather than the index operator leaves the table
// unchanged, and the transparent comparator accepts the string view without building a string.
std::int32_t Lookup(const std::map<std::string, std::int32_t, std::less<>>& table, std::string_view name) {
    const auto found = table.find(name);
    return found != table.end() ? found->second : 0;
}

} // namespace

// The page binds no parts of its own; it uses those of the base window, including the optional
// mode button.
void CargoStockPage::DescribeFields(FieldTable<CargoStockPage>& fields) {
    fields.Inherit<CargoListWindow>();
}
SITEWORK_COMPONENT(CargoStockPage);

// Rebuilds the page from scratch: old rows go back, the needs are read again from the running
// mission, the mode is settled and shown, and then the rows are added. The mode must be settled
// before the rows, as it decides which types are listed.
void CargoStockPage::Populate() {
    ReturnRows();
    if (modeButton) {
        modeButton->SetEnabled(true, false);
    }
    const Ref<Mission> mission = MissionManager::IsMissionRunning() ? MissionManager::GetCurrentMission() : nullptr;
    if (mission) {
        // Cleared first, so that types needed by an earlier stage or mission do not linger in the
        // list.
        stageNeeds.clear();
        for (const auto& [name, count] : mission->GetUsedCargo()) {
            stageNeeds[name] = count;
        }
        missionNeeds.clear();
        // If the mission has no data the table stays empty, and the mission mode then lists
        // nothing.
        if (const std::shared_ptr<MissionData>& data = mission->GetData()) {
            for (const auto& [name, count] : data->GetAllCargoUsed()) {
                missionNeeds[name] = count;
            }
        }
    } else {
        // Without a mission there are no needs to narrow by, so a narrowed mode left from an
        // earlier job is dropped. The tables keep their old contents, but the loop below does not
        // read them in this case.
        mode = kAllCargo;
        if (modeButton) {
            modeButton->SetEnabled(false, false);
        }
    }
    // Called after the mode may have been reset above, so the icon and the subtitle match the rows
    // that follow.
    ShowMode();

    bool anyCargo = false;
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        for (const CargoDefinition& definition : manager->GetDefinitions()) {
            const std::string& name = definition.name;
            // Counts the store and the world together, so a type whose pieces are all out in the
            // world still gets a row, from which they can be fetched back.
            const std::int32_t total = manager->CountCargo(name, false);
            // Noted before the mode filters anything. A company with 4 pieces of a type that the
            // stage does not need sees an empty list in stage mode, but not the message that it
            // has no cargo.
            anyCargo = anyCargo || total > 0;
            if (total <= 0) {
                continue;
            }
            if (!mission) {
                AddRow(CargoRow(definition, 0, CargoRow::kFromStock));
            } else if (mode == kMissionNeeds) {
                // The test is for the name, not the number: a type listed with a need of 0 still
                // gets its row.
                if (missionNeeds.contains(name)) {
                    AddRow(CargoRow(definition, Lookup(missionNeeds, name), CargoRow::kFromStock));
                }
            } else if (mode == kStageNeeds) {
                if (stageNeeds.contains(name)) {
                    AddRow(CargoRow(definition, Lookup(stageNeeds, name), CargoRow::kFromStock));
                }
            } else {
                // The full list still carries the current stage's need for each type, 0 where the
                // stage does not use it.
                AddRow(CargoRow(definition, Lookup(stageNeeds, name), CargoRow::kFromStock));
            }
        }
    }
    list->ScrollToStart(true);
    if (!anyCargo) {
        // Back to where the page was opened from; a page without one stays open, empty.
        PopupManager::ShowMessageById(text::kCargoStockEmptyTitle, text::kCargoStockEmptyText,
                                      [self = Ref<CargoStockPage>(this)] {
                                          // The callback runs when the message is answered, by
                                          // which time the page may be gone.
                                          if (self) {
                                              self->OpenBackWindow();
                                          }
                                      });
    }
}

// Derives the icon, its tint and the subtitle from the mode alone. For the full list the header
// stays empty, which also wipes a subtitle left by a narrowed mode.
void CargoStockPage::ShowMode() {
    IconId icon = IconId::AllCargo;
    int colour = kPlainColour;
    std::string header;
    if (mode == kMissionNeeds) {
        icon = IconId::MissionNeeds;
        colour = kNarrowedColour;
        header = Localization::GetText(text::kCargoStockNeedsPrefix) + Localization::GetText(text::kMissionResultTotal);
    } else if (mode == kStageNeeds) {
        icon = IconId::StageNeeds;
        colour = kNarrowedColour;
        header = Localization::GetText(text::kCargoStockNeedsPrefix) + Localization::GetText(text::kMissionResultStage);
    }
    if (modeButton && modeButton->iconImage) {
        modeButton->SetIconById(icon);
        modeButton->iconImage->SetColor(ValueTextFormatter::PaletteTint(colour));
    }
    // The subtitle belongs to the surrounding panel; when the owner is not a GamePagePanel this
    // step is skipped.
    if (const Ref<GamePagePanel> panel = Owner().As<GamePagePanel>()) {
        panel->SetSubtitleText(header);
    }
}

// The subtitle sits on the panel rather than on the page, so it would remain after closing if it
// were not cleared here.
void CargoStockPage::OnClosed() {
    if (const Ref<GamePagePanel> panel = Owner().As<GamePagePanel>()) {
        panel->SetSubtitleText({});
    }
    CargoListWindow::OnClosed();
}

// Gives an empty name when there is no location manager or the player is at no location.
std::string CargoStockPage::CurrentLocationName() {
    const Ref<LocationManager> locations = LocationManager::Instance();
    const Ref<Location> current = locations ? locations->GetCurrentLocation() : Ref<Location>();
    return current ? current->name : std::string();
}

// Sends stored pieces to the mission's area, not to where the player stands. Without a manager, or
// a running mission with cargo slots in its area, it returns 0; the tile then books nothing and
// reports the shortfall.
std::int32_t CargoStockPage::DeliverToMission(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    const Ref<Mission> mission = MissionManager::IsMissionRunning() ? MissionManager::GetCurrentMission() : nullptr;
    if (!manager || !mission || !mission->HasAreaCargoSlots()) {
        return 0;
    }
    return manager->Trade().DeliverFromStore(row.cargo->name, row.amount, mission->GetArea()->name,
                                             CargoDestination::AtLocation, {}, true);
}

// Ignores the row's picked amount: it asks for all pieces of the type and returns how many were
// stored, which the tile compares with the number that was out.
std::int32_t CargoStockPage::ReturnToStock(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    return manager ? manager->Trade().StoreAllOfName(row.cargo->name) : 0;
}

// Finds the first holder at the player's current place whose machine is active. The tile uses it
// to enable the truck button and LoadOntoMachine uses it to pick the target, so both follow the
// same rule. An empty result means there is nothing to load onto.
Ref<CargoHolder> CargoStockPage::FindActiveHolder() const {
    const Ref<Location> location = LocationManager::Lookup(CurrentLocationName());
    if (!location) {
        return {};
    }
    // The load beds of the place are those of the machines that stand in it.
    for (const Ref<MachineRecord>& record : location->GetMachinesInside()) {
        // A record can lack a machine object, so it is skipped before its components are searched.
        if (!record || !record->machine) {
            continue;
        }
        for (const Ref<CargoHolder>& holder : record->machine->GetComponentsInChildren<CargoHolder>(false)) {
            // It is the machine that must be active here; the holder's own active state is a
            // separate matter, dealt with in LoadOntoMachine.
            if (holder && holder->GetMachineRef() && holder->GetMachineRef()->IsActive()) {
                return holder;
            }
        }
    }
    return {};
}

// Searches for the holder again instead of relying on the button's state, since the machine may
// have left after the button was last refreshed.
std::int32_t CargoStockPage::LoadOntoMachine(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    const Ref<CargoHolder> holder = FindActiveHolder();
    if (!manager || !holder) {
        return 0; // nothing was loaded
    }
    // The holder is switched off before pieces are put into it. The test is needed because the
    // call toggles: on an inactive holder it would switch it on.
    if (holder->IsActive()) {
        holder->ToggleActive();
    }
    return manager->Trade().DeliverFromStore(row.cargo->name, row.amount, CurrentLocationName(),
                                             CargoDestination::IntoHolder, holder, false);
}

// Uses the same trade call as loading, but with the ground of the current place as the destination
// and therefore no holder.
std::int32_t CargoStockPage::PlaceAtLocation(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    return manager ? manager->Trade().DeliverFromStore(row.cargo->name, row.amount, CurrentLocationName(),
                                                       CargoDestination::AtLocation, {}, false)
                   : 0;
}

// The returned count is what the tile books as sold, taking it off both the store and the total;
// without a manager it is 0 and the counts stay as they are.
std::int32_t CargoStockPage::Sell(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    return manager ? manager->Trade().SellFromStore(row.cargo->name, row.amount) : 0;
}

} // namespace sitework
