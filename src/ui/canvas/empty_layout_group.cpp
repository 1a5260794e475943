#include "ui/canvas/empty_layout_group.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void EmptyLayoutGroup::DescribeFields(FieldTable<EmptyLayoutGroup>& fields) {
    fields.Inherit<LayoutGroup>();
}

SITEWORK_COMPONENT(EmptyLayoutGroup);

} // namespace sitework
