// The developer menu's page of cargo: every type of the place the player is at (or of every place) that the company's
// expansion stage has reached, each made new at a point tapped in the world or at the company's yard.
#include "devtools/menu/cargo_debug_page.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "devtools/cargo/cargo_point_pick.h"
#include "devtools/menu/cargo_spawn_row.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "ui/controls/animated_button.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/windows/menu_panel.h"

namespace sitework {

// The page builds its list from the cargo manager's definitions in Populate, one clone of the
// hidden template row for each type that passes the place and stage test, and empties it in
// ClearContent. Populate only appends, so filling the page twice without clearing in between would
// list each type twice. Picking a point hides the menu's panel until CargoPointPick reports the
// tap. The page does not pass the point on: the rows read it from CargoPointPick when pressed.
void CargoDebugPage::DescribeFields(FieldTable<CargoDebugPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Require("list", &CargoDebugPage::list);
    fields.Require("rowTemplate", &CargoDebugPage::rowTemplate);
    fields.Add("pickButton", &CargoDebugPage::pickButton);
    fields.Add("emptyText", &CargoDebugPage::emptyText);
}

void CargoDebugPage::Initialize() {
    list->Initialize();
    rowTemplate->GetGameObject().SetActive(false);
    if (pickButton) {
        pickButton->GetClickEvent().Add({this, [this] { PickSpawnPoint(); }});
    }
}

void CargoDebugPage::PickSpawnPoint() {
    const Ref<CargoPointPick> pick = CargoPointPick::Current();
    const Ref<MenuPanel> panel = Owner();
    if (!pick || !panel) {
        return;
    }
    // The panel is only deactivated, not closed, so OnPointPicked can bring it back as it was. The
    // subscription is taken before the pick starts, so that its answer cannot be missed.
    panel->GetGameObject().SetActive(false);
    pickSubscription = pick->PointPicked().Subscribe({this, &CargoDebugPage::OnPointPicked});
    pick->StartPointPick({});
}

void CargoDebugPage::OnPointPicked() {
    // Dropping the subscription makes the return a single event: a later pick started elsewhere
    // does not bring this panel up.
    pickSubscription = {};
    if (const Ref<MenuPanel> panel = Owner()) {
        panel->GetGameObject().SetActive(true);
    }
}

void CargoDebugPage::Populate() {
    const Ref<CargoManager> cargo = CargoManager::Instance();
    if (!cargo) {
        return;
    }
    const std::int32_t stage = SaveSlotManager::GetCurrentGameState().GetEvoStage();
    std::int32_t area = kAnyArea;
    std::string here;
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        if (const Ref<Location> location = locations->GetCurrentLocation()) {
            area = static_cast<std::int32_t>(location->kind);
            here = location->name;
        }
    }
    int listed = 0;
    for (const CargoDefinition& definition : cargo->GetDefinitions()) {
        // At a place of kind 2 with stage 1, a type of category 2 needing stage 1 is listed; one
        // needing stage 2 or one of category 3 is skipped. With kAnyArea only the stage counts.
        if ((area != kAnyArea && area != definition.category) || stage < definition.requiredStage) {
            continue;
        }
        const Ref<GameObject> made = Instantiate(Ref<GameObject>(&rowTemplate->GetGameObject()));
        made->SetName("Cargo " + definition.name);
        const Ref<CargoSpawnRow> row = made->GetComponent<CargoSpawnRow>();
        row->nameText->SetText(definition.name);
        row->infoText->SetText(std::to_string(definition.GetPrice()) + " a piece");
        // This name is the key the row's two buttons hand to the cargo manager, so it has to be
        // the definition's own name and not a display text.
        row->cargoName = definition.name;
        list->AddItem(made->GetComponent<RectTransform>(), true);
        row->InitializeRow();
        made->SetActive(true);
        ++listed;
    }
    if (emptyText) {
        // An empty text wipes the message left by an earlier, empty listing.
        emptyText->SetText(listed > 0 ? std::string() : "No cargo of this stage belongs to " + here + ".");
    }
}

void CargoDebugPage::ClearContent() {
    list->Clear(true);
}

SITEWORK_COMPONENT(CargoDebugPage);

} // namespace sitework
