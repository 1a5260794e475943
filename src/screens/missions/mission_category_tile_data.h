/// What a category tile of the jobs shows and where it leads, as its window's content lists it.
#pragma once

#include "data/localization/text_id.h"
#include "ui/carousel/list_item_data.h"

#include <cstdint>
#include <string>

namespace sitework {

template <class T>
class FieldTable;

struct MissionCategoryTileData : ListItemData {
    /// 44 the jobs, 45 the machine training, 46 the site projects; 0 leads nowhere; any other is a window's id.
    std::int32_t targetWindow = 0;
    std::string picturePath;
    TextId titleTextId = TextId::None;
    TextId descriptionTextId = TextId::None;

    static void DescribeFields(FieldTable<MissionCategoryTileData>& fields);
};

} // namespace sitework
