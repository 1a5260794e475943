/// A line through points of a machine, tested against a ground outline: a machine asks each of its probe lines
/// whether it touches a site's area.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <span>
#include <vector>

namespace sitework {

class Transform;
template <class T>
class FieldTable;

struct ProbePolyline {
    std::vector<Ref<Transform>> points;

    /// Whether the segment between any two consecutive points touches the outline in the ground plane. A line of
    /// fewer than two points never does.
    bool TouchesOutline(std::span<const Vector3> outline) const;

    static void DescribeFields(FieldTable<ProbePolyline>& fields);
};

} // namespace sitework
