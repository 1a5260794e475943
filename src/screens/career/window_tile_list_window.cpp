// A page of the career menu made of tiles that lead to other windows, such as its home.
#include "screens/career/window_tile_list_window.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_COMPONENT(WindowTileListWindow);

} // namespace sitework
