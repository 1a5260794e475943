// One stage area of the site: a flat outline on the ground that the expansion stage `stageId` opens.
#include "locations/stages/qv_evo_bounds.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void QvEvoBounds::DescribeFields(FieldTable<QvEvoBounds>& fields) {
    fields.Add("stageId", &QvEvoBounds::stageId);
    fields.Add("bounds", &QvEvoBounds::bounds);
}

bool QvEvoBounds::Contains(float x, float z) const {
    bool inside = false;
    const std::size_t count = bounds.size();
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vector2& a = bounds[i];
        const Vector2& b = bounds[j];
        if (((a.y <= z && z < b.y) || (b.y <= z && z < a.y)) && x < (b.x - a.x) * (z - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace sitework
