/// One stage area of the site: a flat outline on the ground that the expansion stage `stageId` opens.
#pragma once

#include "engine_api/math/vector2.h"

#include <cstdint>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

struct QvEvoBounds {
    /// Also the area's identity in the area events.
    std::int32_t stageId = 0;
    /// x is world x, y is world z; in outline order, the last point joining the first.
    std::vector<Vector2> bounds;
    /// The controlled machine was inside at the last check; not saved.
    bool isInside = false;

    static void DescribeFields(FieldTable<QvEvoBounds>& fields);

    /// The even-odd rule: each edge covers its z range with its lower end and without its upper one, so a point on
    /// the lowest edge or the leftmost edge is inside and one on the highest or the rightmost edge is outside.
    bool Contains(float x, float z) const;
};

} // namespace sitework
