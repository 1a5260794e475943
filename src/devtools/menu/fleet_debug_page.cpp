// The developer menu's page of the fleet: every machine of the catalogue with buttons that move it between its states
// (take control, recover, put on a free spot, buy, rent, send away, bring from the depot).
#include "devtools/menu/fleet_debug_page.h"

#include "devtools/menu/machine_debug_row.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

// Fills a list with one row for each machine record and rebuilds it after an action. Populate
// copies a hidden template row, hands each copy its record and this page, and adds it to the list.
// RefreshAfterAction saves the scroll position, reloads and restores the position later; the save
// has to come first, since the reload replaces the rows it was measured on.
void FleetDebugPage::DescribeFields(FieldTable<FleetDebugPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Require("list", &FleetDebugPage::list);
    fields.Require("rowTemplate", &FleetDebugPage::rowTemplate);
}

void FleetDebugPage::Initialize() {
    list->Initialize();
    // The template serves only to be copied, so it is hidden; Populate switches each finished copy
    // on.
    rowTemplate->GetGameObject().SetActive(false);
}

void FleetDebugPage::Populate() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    for (MachineRecord& record : fleet->records) {
        // Only a machine that stands in the world can hide itself. A record without one gets its
        // row regardless of the flag.
        if (record.IsInWorld() && record.machine && record.machine->hideInFleetList) {
            continue;
        }
        const Ref<GameObject> row = Instantiate(Ref<GameObject>(&rowTemplate->GetGameObject()));
        row->SetName("Machine " + std::to_string(record.id));
        row->GetComponent<MachineDebugRow>()->Setup(*this, record);
        list->AddItem(row->GetComponent<RectTransform>(), true);
        row->SetActive(true);
    }
}

void FleetDebugPage::ClearContent() {
    list->Clear(true);
}

void FleetDebugPage::SaveScrollPosition() {
    savedScroll = list->NormalizedPosition();
}

void FleetDebugPage::RestoreScrollPositionLater() {
    StartCoroutine(RestoreScrollRoutine());
}

// The saved position is read after both waits, not when the routine is started.
Routine FleetDebugPage::RestoreScrollRoutine() {
    co_await NextFrame();
    co_await NextFrame();
    list->SetNormalizedPosition(savedScroll);
}

void FleetDebugPage::RefreshAfterAction() {
    SaveScrollPosition();
    Reload(false);
    RestoreScrollPositionLater();
}

SITEWORK_COMPONENT(FleetDebugPage);

} // namespace sitework
