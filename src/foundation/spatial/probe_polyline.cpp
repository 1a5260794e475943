// A line through points of a machine, tested against a ground outline: a machine asks each of its probe lines whether
// it touches a site's area.
#include "foundation/spatial/probe_polyline.h"

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/math_util.h"

namespace sitework {

void ProbePolyline::DescribeFields(FieldTable<ProbePolyline>& fields) {
    fields.Require("points", &ProbePolyline::points);
}

bool ProbePolyline::TouchesOutline(std::span<const Vector3> outline) const {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (MathUtil::SegmentTouchesPolygon(outline, points[i - 1]->Position(), points[i]->Position())) {
            return true;
        }
    }
    return false;
}

} // namespace sitework
