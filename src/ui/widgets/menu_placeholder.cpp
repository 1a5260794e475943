#include "ui/widgets/menu_placeholder.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void MenuPlaceholder::DescribeFields(FieldTable<MenuPlaceholder>& fields) {
    fields.Inherit<ManagedBehaviour>();
}

SITEWORK_COMPONENT(MenuPlaceholder);

} // namespace sitework
