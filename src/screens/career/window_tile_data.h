/// What a tile of the career menu that leads to another window shows and opens, as its window's content lists it:
/// the window tiles and the job categories.
#pragma once

#include "data/localization/text_id.h"
#include "ui/carousel/list_item_data.h"

#include <cstdint>
#include <string>

namespace sitework {

template <class T>
class FieldTable;

struct WindowTileData : ListItemData {
    /// The window the tile opens; each kind of tile gives some numbers a meaning of its own.
    std::int32_t targetWindow = 0;
    std::string picturePath;
    TextId titleTextId = TextId::None;
    TextId descriptionTextId = TextId::None;

    static void DescribeFields(FieldTable<WindowTileData>& fields);
};

} // namespace sitework
