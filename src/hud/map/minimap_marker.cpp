// One marker of the HUD's minimap: a pivot turned to the bearing of a point of the world, and a pin along it that
// carries the icon, placed by the point's distance from the machine.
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
