/// One offered mission as the mission list shows it.
#pragma once

#include "ui/carousel/list_item_data.h"

#include <memory>

namespace sitework {

class MissionData;

struct MissionEntry : ListItemData {
    std::shared_ptr<MissionData> mission;
};

} // namespace sitework
