/// The game's fixed table of 310 colours, numbered as callers read them: the graphs of the developer's telemetry,
/// its markers and panels, and the vehicles' debug drawing take fixed entries. Filled once, when first read, from
/// colour texts: 53 base colours, black, white, a copy of entry 17, and blocks of further shades that each begin with
/// a base colour again.
#pragma once

#include "engine_api/math/color.h"

namespace sitework {

class ColorPalette {
public:
    static constexpr int kCount = 310;
    static constexpr int kBaseCount = 53;

    /// Entry `field`, 0 to 309; a number outside the table is an error.
    static const Color& At(int field);
    /// The colour with another alpha; the colour's own alpha is dropped.
    static Color FromRgba(const Color& color, float alpha) { return {color.r, color.g, color.b, alpha}; }
};

} // namespace sitework
