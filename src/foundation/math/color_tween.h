/// A tween of a colour, channel by channel.
#pragma once

#include "engine_api/math/color.h"
#include "foundation/math/value_tween.h"

namespace sitework {

class ColorTween : public ValueTween<Color> {
public:
    ColorTween() : ValueTween([](const Color& from, const Color& to, float t) { return Color::Lerp(from, to, t); }) {}
};

} // namespace sitework
