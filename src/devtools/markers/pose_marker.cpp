// A marker placed in a scene at a pose, with a kind, and the record of one that placed markers are compared by.
#include "devtools/markers/pose_marker.h"

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/pose_value.h"

namespace sitework {

void PoseMarker::DescribeFields(FieldTable<PoseMarker>& fields) {
    fields.Add("kind", &PoseMarker::kind);
}

SITEWORK_COMPONENT(PoseMarker);

PoseMarkerRecord::PoseMarkerRecord(const PoseMarker& marker) : kind(marker.kind) {
    const PoseValue pose = PoseValue::FromTransform(marker.GetTransform());
    position = pose.position;
    rotation = pose.rotation;
}

bool PoseMarkerRecord::Equals(const PoseMarkerRecord* other) const {
    if (!other || other->kind != kind) {
        return false;
    }
    return PoseValue{position, rotation} == PoseValue{other->position, other->rotation};
}

} // namespace sitework
