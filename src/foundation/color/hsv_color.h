/// A colour in hue, saturation and value, beside the red, green and blue of `Color`: for tools that shift hues or
/// blend colours round the colour circle.
#pragma once

#include "engine_api/math/color.h"

#include <string>

namespace sitework {

struct HsvColor {
    float hue = 0;        ///< In turns: 0 and 1 red, 1/3 green, 2/3 blue.
    float saturation = 0; ///< 0..1.
    float value = 0;      ///< The largest of red, green and blue.
    float alpha = 1;      ///< Carried through unchanged.

    constexpr HsvColor() = default;
    constexpr HsvColor(float hue, float saturation, float value, float alpha = 1)
        : hue(hue), saturation(saturation), value(value), alpha(alpha) {}
    explicit HsvColor(const Color& color) : HsvColor(FromColor(color)) {}

    static HsvColor FromColor(const Color& color);
    /// Red, green and blue clamped to 0..1, alpha as it is. A hue above one turn gives black; a negative hue reads as
    /// red's sextant.
    static Color ToColor(float hue, float saturation, float value, float alpha);
    Color ToColor() const { return ToColor(hue, saturation, value, alpha); }

    /// The hue turned by the degrees, kept within one turn [0, 1) either way round.
    HsvColor ShiftedHue(float degrees) const;

    /// Along the shorter way round the hue circle; t is clamped to 0..1.
    static HsvColor Lerp(const HsvColor& a, const HsvColor& b, float t);

    /// "H: h S: s V: v"; alpha is not shown.
    std::string ToString() const;

    bool operator==(const HsvColor&) const = default;
};

} // namespace sitework
