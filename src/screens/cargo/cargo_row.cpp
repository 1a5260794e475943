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
