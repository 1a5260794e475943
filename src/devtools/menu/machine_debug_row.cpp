// One machine of the developer's fleet page: its name and nine buttons, each switched off where its action does not fit
// the machine's state.
#include "devtools/menu/machine_debug_row.h"

#include "data/localization/localization_manager.h"
#include "devtools/menu/fleet_debug_page.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "ui/controls/animated_button.h"

#include <functional>

namespace sitework {

// Setup reads a record once, works out which of the nine actions fit, and hands each button with
// its action to the local helper wire. A click runs the action and then asks the page to refresh,
// so the texts and enabled states are a snapshot that the row itself does not update. The actions
// keep the machine's id or a Ref and look up the fleet manager when clicked, not when the row is
// built.
void MachineDebugRow::DescribeFields(FieldTable<MachineDebugRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("nameText", &MachineDebugRow::nameText);
    fields.Require("switchButton", &MachineDebugRow::switchButton);
    fields.Require("recoverButton", &MachineDebugRow::recoverButton);
    fields.Require("placeButton", &MachineDebugRow::placeButton);
    fields.Require("deliverButton", &MachineDebugRow::deliverButton);
    fields.Require("useButtonA", &MachineDebugRow::useButtonA);
    fields.Require("spawnButton", &MachineDebugRow::spawnButton);
    fields.Require("useButtonB", &MachineDebugRow::useButtonB);
    fields.Require("useButtonC", &MachineDebugRow::useButtonC);
    fields.Require("requestButton", &MachineDebugRow::requestButton);
}

void MachineDebugRow::Setup(FleetDebugPage& page, MachineRecord& record) {
    nameText->SetText(LocalizationManager::GetTextByName(record.modelName) + "  (" + std::to_string(record.id) + ")");
    // The handlers outlive this call, so they hold a Ref to the page, the id and a Ref to the
    // machine rather than the two reference parameters.
    const Ref<FleetDebugPage> owner(&page);
    const std::int32_t id = record.id;
    const Ref<Machine> machine = record.machine;
    // A record that says it is in the world but has no machine object counts as not in the world;
    // the later tests can then use the machine without checking it again.
    const bool inWorld = record.IsInWorld() && machine;
    const bool controllable = inWorld && (record.kindFlags & MachineRecord::kNotDriven) == 0;
    const std::int32_t state = record.state;
    // A disabled button gets no handler at all. For an enabled one the action runs first and the
    // page refreshes afterwards, so the refresh sees the state that the action left.
    const auto wire = [&](const Ref<AnimatedButton>& button, bool enabled, std::function<void()> action) {
        button->SetEnabled(enabled, false);
        if (enabled) {
            button->GetClickEvent().Add({this, [owner, action = std::move(action)] {
                                             action();
                                             if (owner) {
                                                 owner->RefreshAfterAction();
                                             }
                                         }});
        }
    };
    const auto fleet = [] { return FleetManager::Instance(); };
    const auto sendAway = [fleet, id](std::int32_t mode) {
        bool farSwitch = false;
        if (const Ref<FleetManager> manager = fleet()) {
            manager->SendAway(id, mode, farSwitch);
        }
    };
    wire(switchButton, controllable, [fleet, machine] {
        if (const Ref<FleetManager> manager = fleet(); manager && machine) {
            manager->SwitchToMachine(machine, false, false);
        }
    });
    // The order of the test matters: controllable is true only with a machine present, so IsActive
    // is not reached through an empty Ref.
    wire(recoverButton, controllable && machine->IsActive(), [machine] {
        if (machine) {
            machine->Recover();
        }
    });
    wire(placeButton, controllable, [machine] {
        if (machine) {
            machine->PlaceAtFreeSpot();
        }
    });
    wire(deliverButton,
         state != MachineRecord::kRented && state != MachineRecord::kInUse && state != MachineRecord::kAtDepot,
         [fleet, id] {
             if (const Ref<FleetManager> manager = fleet()) {
                 manager->DeliverMachineTo(id, FleetDebugPage::kDeliveryPlace);
             }
         });
    wire(useButtonA, state == MachineRecord::kInUse, [sendAway] { sendAway(FleetList::kSell); });
    // For a machine at the depot that is not in the world, this and the other eight tests leave
    // just requestButton enabled.
    wire(spawnButton, !inWorld && state != MachineRecord::kAtDepot, [fleet, id] {
        if (const Ref<FleetManager> manager = fleet()) {
            manager->SpawnMachineAt(id, FleetDebugPage::kDeliveryPlace);
        }
    });
    wire(useButtonB, state == MachineRecord::kRented, [sendAway] { sendAway(FleetList::kReturnRented); });
    // This asks for inWorld, not controllable, so a machine flagged kNotDriven can still be sent
    // to the depot though its switch, recover and place buttons are off.
    wire(useButtonC, inWorld && state != MachineRecord::kRented, [sendAway] { sendAway(FleetList::kToDepot); });
    wire(requestButton, state == MachineRecord::kAtDepot, [fleet, id] {
        if (const Ref<FleetManager> manager = fleet()) {
            manager->RequestMachineAt(id, FleetDebugPage::kRequestPlace, false, false);
        }
    });
}

SITEWORK_COMPONENT(MachineDebugRow);

} // namespace sitework
