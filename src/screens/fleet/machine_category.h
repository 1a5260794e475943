/// The categories of the machine catalogue, by the catalogue's type numbers; the filter page offers one toggle for
/// each, and their names name their texts.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class MachineCategory : std::int32_t {
    None = 0,
    Truck = 1,
    Excavator = 2,
    Loader = 3,
    Trailer = 4,
    Dozer = 5,
    Roller = 6,
    Tipper = 7,
    Crane = 8,
    Forklift = 9,
    MobileCrane = 10,
    Mixer = 11,
    ToolLoader = 12,
    Paver = 21,
    Mill = 22,
    TowerCrane = 25,
};
SITEWORK_ENUM_NAMES(MachineCategory, None, Truck, Excavator, Loader, Trailer, Dozer, Roller, Tipper, Crane, Forklift,
                    MobileCrane, Mixer, ToolLoader, Paver, Mill, TowerCrane);

} // namespace sitework
