// What one row of the cargo shop shows: the cargo type, the number of pieces the player has picked, and how many the
// company has, in the world and in the store.
#include "screens/cargo/cargo_row.h"

#include "cargo/manager/cargo_definition.h"
#include "cargo/manager/cargo_manager.h"

namespace sitework {

CargoRow::CargoRow(const CargoDefinition& cargo, std::int32_t requiredCount, Mode rowMode)
    : rowMode(rowMode), cargo(&cargo), requiredCount(requiredCount) {
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        totalCount = manager->CountCargo(cargo.name, false);
        stockCount = manager->CountCargo(cargo.name, true);
        worldCount = totalCount - stockCount;
    }
}

} // namespace sitework
