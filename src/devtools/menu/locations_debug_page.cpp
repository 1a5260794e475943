// The developer menu's page of the town's places: each moves the controlled machine there or sets it as the minimap's
// target.
#include "devtools/menu/locations_debug_page.h"

#include "devtools/menu/location_row.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "hud/interface/ui_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "ui/controls/animated_button.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

// Lists the town's places as rows and offers a button that clears the navigation target. Populate
// picks the places and AddRow builds a row for each from a hidden template, passing on only the
// place's name; the row then looks the place up by that name itself. ClearContent empties the
// list, which Populate relies on because it only adds.
void LocationsDebugPage::DescribeFields(FieldTable<LocationsDebugPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Require("list", &LocationsDebugPage::list);
    fields.Require("rowTemplate", &LocationsDebugPage::rowTemplate);
    fields.Add("clearTargetButton", &LocationsDebugPage::clearTargetButton);
}

void LocationsDebugPage::Initialize() {
    list->Initialize();
    // Hidden because it is only the pattern for AddRow, which activates each copy.
    rowTemplate->GetGameObject().SetActive(false);
    if (clearTargetButton) {
        clearTargetButton->GetClickEvent().Add([] { UIManager::ClearNavigationTarget(true); });
    }
}

void LocationsDebugPage::AddRow(const std::string& name) {
    const Ref<GameObject> row = Instantiate(Ref<GameObject>(&rowTemplate->GetGameObject()));
    row->SetName("Place " + name);
    // The row is filled and put in the list before it is activated, so it does not appear half
    // made.
    row->GetComponent<LocationRow>()->Setup(name);
    list->AddItem(row->GetComponent<RectTransform>(), true);
    row->SetActive(true);
}

void LocationsDebugPage::Populate() {
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (!manager) {
        return;
    }
    // Main places come first and are all listed, whatever their kind.
    for (const auto& location : manager->GetMainLocations().Values()) {
        AddRow(location->name);
    }
    // Of the quiet places only the job sites' plots.
    for (const auto& location : manager->GetQuietLocations().Values()) {
        if (location->kind == LocationKind::JobSite) {
            AddRow(location->name);
        }
    }
}

void LocationsDebugPage::ClearContent() {
    list->Clear(true);
}

SITEWORK_COMPONENT(LocationsDebugPage);

} // namespace sitework
