/// One quad of a halo element that draws several, such as the beads of a lens streak.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

namespace sitework {

template <class T>
class FieldTable;

struct LightHaloSubElement {
    Color color = Color::White();
    Color currentColor;
    /// Where along the axis through the screen centre it sits: -1 on the light, 0 at the centre, 1 mirrored.
    float axisPosition = 0;
    Vector3 currentPosition;
    /// Degrees, added to the element's rotation.
    float rotation = 0;
    /// Multiplies the element's quad size.
    float scale = 1;

    static void DescribeFields(FieldTable<LightHaloSubElement>& fields);
};

} // namespace sitework
