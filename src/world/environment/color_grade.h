/// The grade of the picture at one daylight value, from which the environment makes its colour lookup: each colour
/// is lifted in its shadows, multiplied by a gain, given contrast about mid-grey and saturated or washed out. The
/// environment blends the lookups of the two grades around the current daylight.
#pragma once

#include "engine_api/math/color.h"

#include <memory>

namespace sitework {

template <class T>
class FieldTable;
class Texture2D;

struct ColorGrade {
    static void DescribeFields(FieldTable<ColorGrade>& fields);

    /// Texels along each side of the lookup: the strip is `kSide` slices of `kSide` x `kSide` side by side.
    static constexpr int kSide = 32;

    /// The graded colour of one in 0..1; the result stays in 0..1.
    Color Apply(const Color& color) const;
    /// The strip of the lookup: blue chooses the slice, red runs along it and green up it.
    std::shared_ptr<Texture2D> BakeStrip() const;

    float key = 0.5f;       ///< The daylight value at which this grade applies.
    Color gain{1, 1, 1, 1}; ///< Multiplies every colour.
    Color lift{0, 0, 0, 1}; ///< Added to the shadows, and less the brighter a colour is.
    float contrast = 1;     ///< About mid-grey: above 1 deepens the shadows and brightens the lights.
    float saturation = 1;   ///< 0 grey, 1 as it is, above 1 stronger.
};

} // namespace sitework
