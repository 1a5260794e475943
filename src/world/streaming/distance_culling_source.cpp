// Marks a scene renderer that is only worth drawing near the camera: within a distance of a point, or while the camera
// is over a polygon of the ground.
#include "world/streaming/distance_culling_source.h"

#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/enum_names.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_ENUM_NAMES(CullingRangeMode, Distance, Polygon);

void DistanceCullingSource::DescribeFields(FieldTable<DistanceCullingSource>& fields) {
    fields.Add("cullDistance", &DistanceCullingSource::cullDistance);
    fields.Add("targetRenderer", &DistanceCullingSource::targetRenderer);
    fields.Add("useVisibilityTest", &DistanceCullingSource::useVisibilityTest);
    fields.Add("cullMode", &DistanceCullingSource::cullMode);
    fields.Add("cullCenter", &DistanceCullingSource::cullCenter);
    fields.Add("cullPolygon", &DistanceCullingSource::cullPolygon);
    fields.Add("meshPath", &DistanceCullingSource::meshPath);
}

SITEWORK_COMPONENT(DistanceCullingSource);

} // namespace sitework
