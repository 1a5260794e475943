// Three counters of the fleet: machines out in the world of the most allowed, machines at the depot, and rented
// machines whose rent is running.
#include "screens/fleet/fleet_summary_widget.h"

#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"

#include <fmt/format.h>

namespace sitework {

// Counts the fleet manager's records in one pass and writes the three texts. The numbers are taken
// only when Refresh runs, directly or through SetVisible, so a change in the fleet does not show
// by itself.
void FleetSummaryWidget::DescribeFields(FieldTable<FleetSummaryWidget>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("inWorldText", &FleetSummaryWidget::inWorldText);
    fields.Require("depotText", &FleetSummaryWidget::depotText);
    fields.Require("pendingText", &FleetSummaryWidget::pendingText);
}
SITEWORK_COMPONENT(FleetSummaryWidget);

FleetSummaryWidget::Counts FleetSummaryWidget::Count(const std::vector<MachineRecord>& records) {
    Counts counts;
    for (const MachineRecord& record : records) {
        // Rented machines are counted inside the world count, not beside it: five in the world,
        // two of them rented, give 5 and 2. A rented record that is not in the world adds to no
        // counter.
        if (record.IsInWorld()) {
            ++counts.inWorld;
            if (record.state == MachineRecord::kRented) {
                ++counts.rented;
            }
        } else if (record.state == MachineRecord::kAtDepot) {
            ++counts.atDepot;
        }
    }
    return counts;
}

void FleetSummaryWidget::SetVisible(bool visible) {
    // Refreshed before the object is switched on, so that old numbers are not shown; hiding skips
    // the count.
    if (visible) {
        Refresh();
    }
    GetGameObject().SetActive(visible);
}

void FleetSummaryWidget::Refresh() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    // Without a fleet manager the counters are written from an empty count.
    const Counts counts = fleet ? Count(fleet->records) : Counts{};
    inWorldText->SetText(fmt::format("{}{}{}", counts.inWorld, kSeparator, FleetList::kMaxInWorld));
    depotText->SetText(fmt::format("{}", counts.atDepot));
    pendingText->SetText(fmt::format("{}", counts.rented));
}

} // namespace sitework
