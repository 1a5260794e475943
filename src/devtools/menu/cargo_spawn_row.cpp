// One cargo type of the developer's cargo page: its name and price, and two buttons that make a new piece of it at the
// point picked in the world or at the company's yard.
#include "devtools/menu/cargo_spawn_row.h"

#include "cargo/manager/cargo_manager.h"
#include "devtools/cargo/cargo_point_pick.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "locations/core/cargo_slot.h"
#include "locations/core/location_manager.h"
#include "ui/controls/animated_button.h"

namespace sitework {

// A row does nothing until one of its buttons is pressed. Its owner fills in the texts and
// cargoName and then calls InitializeRow, which wires the buttons to the two spawn methods. Both
// look up their managers and their position at the press, so a point picked after the row was
// built still counts.
void CargoSpawnRow::DescribeFields(FieldTable<CargoSpawnRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("nameText", &CargoSpawnRow::nameText);
    fields.Require("infoText", &CargoSpawnRow::infoText);
    fields.Require("spawnAtPointButton", &CargoSpawnRow::spawnAtPointButton);
    fields.Require("spawnAtLocationButton", &CargoSpawnRow::spawnAtLocationButton);
}

// Meant to run once for each row: the handlers are added to the click events, so a second call
// would make one press create two pieces.
void CargoSpawnRow::InitializeRow() {
    spawnAtPointButton->SetLabel("At point");
    spawnAtLocationButton->SetLabel("At yard");
    spawnAtPointButton->GetClickEvent().Add({this, [this] { SpawnAtPickedPoint(); }});
    spawnAtLocationButton->GetClickEvent().Add({this, [this] { SpawnAtLocation(); }});
}

std::string CargoSpawnRow::SpawnAtPickedPoint() {
    const Ref<CargoManager> cargo = CargoManager::Instance();
    const Ref<CargoPointPick> pick = CargoPointPick::Current();
    if (!cargo) {
        return {};
    }
    // Without a pick object the piece is made at the world's origin. A picked point has no
    // direction, hence the identity rotation.
    const Vector3 point = pick ? pick->GetPickedPoint() : Vector3::Zero();
    return cargo->CreateInstance(cargoName, {}, {}, {}, point, Quaternion::Identity(), 0.0f);
}

std::string CargoSpawnRow::SpawnAtLocation() {
    const Ref<CargoManager> cargo = CargoManager::Instance();
    const Ref<LocationManager> locations = LocationManager::Instance();
    if (!cargo || !locations) {
        return {};
    }
    // The pose is asked for by cargo name as well as place, and unlike a picked point it brings
    // its own rotation.
    const CargoSlot slot = locations->GetCargoSpawnPose(cargoName, kSpawnLocation);
    return cargo->CreateInstance(cargoName, {}, {}, {}, slot.position, slot.rotation, 0.0f);
}

SITEWORK_COMPONENT(CargoSpawnRow);

} // namespace sitework
