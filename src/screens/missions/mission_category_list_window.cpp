// The page of the three mission categories, one tile each; a tile shows the running mission when it is of its category.
#include "screens/missions/mission_category_list_window.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_COMPONENT(MissionCategoryListWindow);

} // namespace sitework
