// One place of the developer's places page: its name, a teleport of the controlled machine to a free spot of it and the
// navigation target.
#include "devtools/menu/location_row.h"

#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "hud/interface/ui_manager.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "ui/controls/animated_button.h"

namespace sitework {

namespace {

/// A free spot of the place, by the rules of a machine moved there by the player.
constexpr int kPlaceMode = 1;

} // namespace

void LocationRow::DescribeFields(FieldTable<LocationRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("nameText", &LocationRow::nameText);
    fields.Require("teleportButton", &LocationRow::teleportButton);
    fields.Require("navigateButton", &LocationRow::navigateButton);
}

void LocationRow::Setup(const std::string& name) {
    nameText->SetText(name);
    if (const Ref<LocationManager> manager = LocationManager::Instance()) {
        location = manager->FindLocation(name);
    }
    teleportButton->GetClickEvent().Add({this, [this] { Teleport(); }});
    navigateButton->GetClickEvent().Add({this, [this] { UIManager::SetNavigationTarget(location, true); }});
}

void LocationRow::Teleport() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (machine && location) {
        machine->TryPlace(location, kPlaceMode, false, Machine::kReset | Machine::kPartsOnly, false);
    }
}

SITEWORK_COMPONENT(LocationRow);

} // namespace sitework
