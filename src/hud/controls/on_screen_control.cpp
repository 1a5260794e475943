#include "hud/controls/on_screen_control.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void OnScreenControl::DescribeFields(FieldTable<OnScreenControl>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("controlKind", &OnScreenControl::controlKind);
}

} // namespace sitework
