// A layout group that takes part in the layout but places and asks for nothing, so that an object counts as a group
// while its children keep their own placement.
#include "ui/canvas/empty_layout_group.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void EmptyLayoutGroup::DescribeFields(FieldTable<EmptyLayoutGroup>& fields) {
    fields.Inherit<LayoutGroup>();
}

SITEWORK_COMPONENT(EmptyLayoutGroup);

} // namespace sitework
