// The cargo shop over the running game: the cargo types that a place sells, one row each, and the orders that produce
// pieces onto the player's truck, into the company's store or onto the ground at the place.
#include "screens/cargo/cargo_list_window.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/receivers/cargo_holder.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "hud/core/hud_controller.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/menu/location_panel.h"
#include "missions/data/mission_manager.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "screens/cargo/cargo_order_tile.h"
#include "screens/cargo/cargo_row.h"
#include "texts/career.h"
#include "texts/cargo.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

namespace {

/// Seconds that the notice of a bed too small stays.
constexpr float kShortfallToastSeconds = 4.0f;

// Open hides the HUD and Close brings it back; without a HUD the call does nothing.
void SetHudVisible(bool visible) {
    if (const Ref<HudController> hud = HudController::Instance()) {
        hud->SetVisible(visible, true);
    }
}

} // namespace

void CargoListWindow::DescribeFields(FieldTable<CargoListWindow>& fields) {
    fields.Inherit<UIWindow>();
    // The required three are used without a null test from Init on; the others are optional, and
    // each use tests them first.
    fields.Require("panel", &CargoListWindow::panel);
    fields.Require("list", &CargoListWindow::list);
    fields.Require("rowTemplate", &CargoListWindow::rowTemplate);
    fields.Add("closeButton", &CargoListWindow::closeButton);
    fields.Add("title", &CargoListWindow::title);
    fields.Add("placeText", &CargoListWindow::placeText);
    fields.Add("modeButton", &CargoListWindow::modeButton);
}
SITEWORK_COMPONENT(CargoListWindow);

// Runs its body once, however often it is called. Open and Close both call it first, so the list,
// the hidden template and the buttons are ready whichever comes first.
void CargoListWindow::Init() {
    if (initialized) {
        return;
    }
    // Set before the work starts, so a nested call returns at once. A second pass would save this
    // window's own delegates as the previous ones, and OpenAtPlace would then call itself for
    // other places.
    initialized = true;
    UIWindow::Init();
    list->Initialize();
    rowTemplate->GetGameObject().SetActive(false);
    // Only a window that opens at places hides its panel here and takes over the two LocationPanel
    // delegates. The former ones are saved before they are replaced, since OpenAtPlace and
    // HasPageAt pass on to them and OnDestroy puts them back.
    if (OpensAtPlaces()) {
        panel->SetActive(false);
        // A supplier's page is its shop; the pages of other places stay with whoever opened them before.
        previousPageOpener = *LocationPanel::openLocationPage;
        *LocationPanel::openLocationPage = {this, &CargoListWindow::OpenAtPlace};
        previousPageCheck = *LocationPanel::hasLocationPage;
        *LocationPanel::hasLocationPage = {this, &CargoListWindow::HasPageAt};
    }
    if (closeButton) {
        closeButton->GetClickEvent().Add([this] { Close(); });
    }
    if (modeButton) {
        modeButton->GetClickEvent().Add([this] { StepMode(); });
    }
}

void CargoListWindow::StepMode() {
    // Steps through the values 0, 1, 2 and back to 0, so Mode has to keep exactly these three; a
    // fourth would never be reached.
    mode = static_cast<Mode>((mode + 1) % 3);
    Reload(true);
    const TextId notice = mode == kMissionNeeds ? text::kMissionResultTotal
                          : mode == kStageNeeds ? text::kMissionResultStage
                                                : text::kCargoStockAll;
    PopupManager::ShowToastById(notice, 0, true, PopupManager::kToastSeconds, 0.0f);
}

// Remembers the place, hides the HUD and fills the list. The name and kind must be stored before
// Rebuild, which filters by the kind; PlaceAtLocation later uses the name. A null location means
// no particular place: the name is empty and the kind is -1, which turns the filter off.
void CargoListWindow::Open(const Location* location) {
    // The window starts hidden, so it may never have woken.
    Init();
    locationName = location ? location->name : std::string();
    locationKind = location ? static_cast<std::int32_t>(location->kind) : -1;
    if (title) {
        title->SetText(Localization::GetText(text::kCargoShopTitle));
    }
    if (placeText) {
        placeText->SetText(location ? LocalizationManager::GetTextByName(location->name) : std::string());
    }
    SetHudVisible(false);
    open = true;
    panel->SetActive(true);
    Rebuild();
    list->ScrollToStart(true);
}

// Puts the rows back into the pool, hides the panel and shows the HUD. The result tells whether
// the window was open before the call, so a second call in a row answers false.
bool CargoListWindow::Close() {
    Init();
    const bool wasOpen = open;
    ReturnRows();
    open = false;
    panel->SetActive(false);
    SetHudVisible(true);
    return wasOpen;
}

void CargoListWindow::Rebuild() {
    // Comes before the manager test, so that without a manager the list ends up empty instead of
    // keeping old rows.
    ReturnRows();
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager) {
        return;
    }
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    // Without a profile the stage counts as 0, so cargo that requires stage 1 or higher is left
    // out.
    const std::int32_t stage = profile ? profile->GetEvoStage() : 0;
    for (const CargoDefinition& definition : manager->GetDefinitions()) {
        // The category is compared with the number of the place's kind, so the two numberings must
        // match. A required stage equal to the current one passes: at stage 2, cargo for stage 2
        // is listed and cargo for stage 3 is not.
        if ((locationKind >= 0 && definition.category != locationKind) || definition.requiredStage > stage) {
            continue;
        }
        AddRow(CargoRow(definition, 0, CargoRow::kBuy));
    }
}

// The row is filled before it is made active, so it does not appear with the texts of its last
// use. It also has to enter activeRows, the only place from which ReturnRows collects rows.
Ref<CargoOrderTile> CargoListWindow::AddRow(CargoRow data) {
    const Ref<CargoOrderTile> row = TakeRow();
    row->owner = this;
    row->SetData(std::move(data));
    list->AddItem(row->rectTransform, true);
    row->GetGameObject().SetActive(true);
    activeRows.push_back(row);
    return row;
}

// A copy is made only when the pool is empty. If the first fill needs 5 rows and the next one 7,
// the second reuses 5 and makes 2. The template is inactive since Init, and AddRow switches the
// row on.
Ref<CargoOrderTile> CargoListWindow::TakeRow() {
    if (!rowPool.empty()) {
        Ref<CargoOrderTile> row = rowPool.back();
        rowPool.pop_back();
        return row;
    }
    const Ref<GameObject> copy =
        Instantiate(Ref<GameObject>(&rowTemplate->GetGameObject()), rowTemplate->GetTransform().Parent());
    return copy->GetComponent<CargoOrderTile>();
}

// Rows are taken from the back, which reverses them: A, B, C enter the pool as C, B, A, and
// TakeRow, also working from the back, hands out A first again. A row thus tends to keep its
// position between fills.
void CargoListWindow::ReturnRows() {
    while (!activeRows.empty()) {
        Ref<CargoOrderTile> row = activeRows.back();
        activeRows.pop_back();
        row->GetGameObject().SetActive(false);
        rowPool.push_back(row);
    }
    // The rows live on in rowPool, so clearing the list must not destroy them.
    list->Clear(false);
}

// Returns how many pieces were really loaded, which can be fewer than ordered. Without a holder on
// the current machine, or without a manager, it shows a notice and returns 0.
std::int32_t CargoListWindow::LoadOntoMachine(const CargoRow& row) {
    const Ref<CargoHolder> holder = CargoHolder::OfCurrentMachine();
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!holder || !manager) {
        PopupManager::ShowToastById(text::kCargoShopNoBed, 0, true, PopupManager::kToastSeconds, 0.0f);
        return 0;
    }
    // ToggleActive flips the state, so it is called only on an active holder; without the test an
    // inactive one would be switched on before loading.
    if (holder->IsActive()) {
        holder->ToggleActive();
    }
    const SpawnResult result = manager->Trade().SpawnCargo(row.cargo->name, row.amount, CargoDestination::IntoHolder,
                                                           {}, holder, {}, {}, {}, Quaternion::Identity(), true);
    // With 6 ordered and 4 spawned the notice appears and the result is 4.
    if (result.spawned < row.amount) {
        PopupManager::ShowToastById(text::kCargoHolderTooSmall, 0, true, kShortfallToastSeconds, 0.0f);
    }
    return result.spawned;
}

// Spreads the order over the current stage's deliveries and then the mission's own area, and
// returns the number of pieces spawned. Each step gets row.amount - total, so the sum stays within
// the order: with 5 ordered and 3 spawned at the first delivery, the next one is offered 2.
// Without a manager or a running mission the result is 0.
std::int32_t CargoListWindow::DeliverToMission(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    const Ref<Mission> mission = MissionManager::IsMissionRunning() ? MissionManager::GetCurrentMission() : nullptr;
    if (!manager || !mission) {
        return 0;
    }
    const std::string& name = row.cargo->name;
    const auto spawn = [&](std::int32_t count, CargoDestination destination, const std::string& where,
                           const Vector3& position, const Quaternion& rotation) {
        return manager->Trade()
            .SpawnCargo(name, count, destination, where, {}, {}, {}, position, rotation, true)
            .spawned;
    };
    // The stage's deliveries that still miss the type, in its order, each given only what the earlier ones left of
    // the order: the company pays for the pieces it ordered, not for one lot per delivery.
    std::int32_t total = 0;
    const Ref<MissionStage> stage = mission->GetCurrentStage();
    // Without a stage the loop has nothing to go through, and the whole order falls to the area's
    // slots below.
    for (const Ref<MissionObjective>& objective :
         stage ? stage->GetAllObjectives() : std::vector<Ref<MissionObjective>>{}) {
        const Ref<DeliverCargoObjective> delivery = objective.As<DeliverCargoObjective>();
        if (total >= row.amount) {
            break;
        }
        // Objectives of another type, and deliveries that need no more of this cargo, are passed
        // over.
        if (!delivery || delivery->RemainingCount(name) < 1) {
            continue;
        }
        switch (delivery->targetKind) {
        case DeliveryTargetKind::NamedLocation:
        case DeliveryTargetKind::PointZone:
            // A target that is absent or has no slots takes nothing, and its share stays available
            // for later deliveries.
            if (const Ref<Location> target = delivery->GetTargetLocation(); target && target->HasCargoSlots()) {
                total +=
                    spawn(row.amount - total, CargoDestination::AtLocation, target->name, {}, Quaternion::Identity());
            }
            break;
        case DeliveryTargetKind::DropPoints:
            // A piece onto each spot that waits for the type.
            for (std::size_t spot = 0; spot < delivery->dropPoints.size() && total < row.amount; ++spot) {
                // The lists run in parallel by spot but may differ in length, so each index is
                // tested first: a spot without a name is skipped, and one without a rotation gets
                // the identity.
                if (spot < delivery->cargoNames.size() && delivery->cargoNames[spot] == name) {
                    const Quaternion turn =
                        spot < delivery->dropRotations.size() ? delivery->dropRotations[spot] : Quaternion::Identity();
                    // Adds what was really spawned, so a spot where nothing appears uses up none
                    // of the order.
                    total += spawn(1, CargoDestination::AtPose, {}, delivery->PointToWorld(delivery->dropPoints[spot]),
                                   delivery->RotationToWorld(turn));
                }
            }
            break;
        default: break;
        }
    }
    // What found no delivery goes to the job's own cargo spots.
    if (total != row.amount && mission->HasAreaCargoSlots()) {
        total += spawn(row.amount - total, CargoDestination::AtLocation, mission->GetArea()->name, {},
                       Quaternion::Identity());
    }
    // Pieces that found no place are left out: of 5 ordered, 3 at deliveries and 1 in the area
    // give 4.
    return total;
}

std::int32_t CargoListWindow::Sell(const CargoRow& /*row*/) {
    return 0;
}

// Despite its name it takes no pieces from anywhere: it spawns the ordered amount straight into
// the store and returns how many were spawned, or 0 without a manager.
std::int32_t CargoListWindow::ReturnToStock(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    return manager ? manager->Trade()
                         .SpawnCargo(row.cargo->name, row.amount, CargoDestination::ToStore, {}, {}, {}, {}, {},
                                     Quaternion::Identity(), true)
                         .spawned
                   : 0;
}

// Uses the name stored by the last Open, so it depends on the window having been opened for a
// place. Returns the number of pieces set down, or 0 without a manager.
std::int32_t CargoListWindow::PlaceAtLocation(const CargoRow& row) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager) {
        return 0;
    }
    const SpawnResult result = manager->Trade().SpawnCargo(row.cargo->name, row.amount, CargoDestination::AtLocation,
                                                           locationName, {}, {}, {}, {}, Quaternion::Identity(), true);
    if (result.failed || result.spawned < row.amount) {
        // Only what found a free spot was set down, and only that was paid for.
        PopupManager::ShowToastById(text::kCargoShopNoRoomHere, 0, true, kShortfallToastSeconds, 0.0f);
    }
    return result.spawned;
}

// Stands in the panel's delegate for each kind of place, so whatever is not a supplier must be
// passed on or its page would no longer open.
void CargoListWindow::OpenAtPlace(const Location& location) {
    if (location.kind == LocationKind::Supplier) {
        Open(&location);
    } else if (previousPageOpener) {
        previousPageOpener(location);
    }
}

// Must answer true for the same kind that OpenAtPlace handles itself, so that the panel's check
// and its opener agree.
bool CargoListWindow::HasPageAt(const Location& location) {
    return location.kind == LocationKind::Supplier || previousPageCheck(location);
}

void CargoListWindow::OnDestroy() {
    // Each delegate is put back only if it still points to this window. If another owner has taken
    // the slot since, restoring the saved one would throw that owner out. A window that never took
    // the delegates fails both tests and changes nothing.
    if (*LocationPanel::openLocationPage == Delegate<void(const Location&)>(this, &CargoListWindow::OpenAtPlace)) {
        *LocationPanel::openLocationPage = previousPageOpener;
    }
    if (*LocationPanel::hasLocationPage == Delegate<bool(const Location&)>(this, &CargoListWindow::HasPageAt)) {
        *LocationPanel::hasLocationPage = previousPageCheck;
    }
    UIWindow::OnDestroy();
}

} // namespace sitework
