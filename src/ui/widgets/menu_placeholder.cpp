// A component that only marks a place in a menu's layout; screens that fill the place later override the two hooks,
// which do nothing here.
#include "ui/widgets/menu_placeholder.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void MenuPlaceholder::DescribeFields(FieldTable<MenuPlaceholder>& fields) {
    fields.Inherit<ManagedBehaviour>();
}

SITEWORK_COMPONENT(MenuPlaceholder);

} // namespace sitework
