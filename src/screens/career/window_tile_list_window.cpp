#include "screens/career/window_tile_list_window.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_COMPONENT(WindowTileListWindow);

} // namespace sitework
