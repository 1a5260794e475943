/// One placed prop of a prop set: where it stands, which kind it is, its command buffer while it is shown and whether
/// its collider record is in the pool.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <cstdint>
#include <memory>

namespace sitework {

template <class T>
class FieldTable;
class CommandBuffer;

struct PointToType {
    /// The map-cell value of a placement whose cell the map does not know.
    static constexpr float kNoMapCell = -99;

    static void DescribeFields(FieldTable<PointToType>& fields);

    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    /// The `PlacedPropKind` that draws it; 0 is none.
    std::int32_t propId = 0;
    std::shared_ptr<CommandBuffer> buffer;
    bool shown = false;
    /// In range of the streaming's centre, seen or not: a machine backed into a bench that the camera looks away
    /// from strikes it all the same.
    bool colliding = false;
    float mapCellValue = kNoMapCell;
};

} // namespace sitework
