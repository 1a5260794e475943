#include "screens/missions/mission_category_list_window.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_COMPONENT(MissionCategoryListWindow);

} // namespace sitework
