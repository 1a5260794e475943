/// One row of the machine lists: the catalogue record it shows.
#pragma once

#include "engine_api/objects/ref.h"
#include "machines/core/machine_record.h"
#include "ui/carousel/list_item_data.h"

namespace sitework {

struct MachineEntry : ListItemData {
    Ref<MachineRecord> record;

    MachineEntry() = default;
    explicit MachineEntry(Ref<MachineRecord> record) : record(record) {}
};

} // namespace sitework
