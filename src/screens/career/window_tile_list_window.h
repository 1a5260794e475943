/// A page of the career menu made of tiles that lead to other windows, such as its home.
#pragma once

#include "screens/career/fixed_list_window.h"
#include "screens/career/window_tile.h"

namespace sitework {

class WindowTileListWindow final : public FixedListWindow<WindowTileData, WindowTile> {
public:
    static void DescribeFields(FieldTable<WindowTileListWindow>& fields) { DescribeListFields(fields); }
};

} // namespace sitework
