/// The page of the three mission categories, one tile each; a tile shows the running mission when it is of its
/// category.
#pragma once

#include "screens/career/fixed_list_window.h"
#include "screens/missions/mission_category_tile.h"

namespace sitework {

class MissionCategoryListWindow final : public FixedListWindow<WindowTileData, MissionCategoryTile> {
public:
    static void DescribeFields(FieldTable<MissionCategoryListWindow>& fields) { DescribeListFields(fields); }
};

} // namespace sitework
