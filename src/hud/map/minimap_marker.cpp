#include "hud/map/minimap_marker.h"

#include "engine_api/canvas/image.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void MinimapMarker::DescribeFields(FieldTable<MinimapMarker>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("pivot", &MinimapMarker::pivot);
    fields.Require("pin", &MinimapMarker::pin);
    fields.Add("icon", &MinimapMarker::icon);
}
SITEWORK_COMPONENT(MinimapMarker);

} // namespace sitework
