/// A picture made of filled and stroked outlines, which can be turned into pixels at any size.
#pragma once

#include "engine/canvas/pictures/bitmap.h"
#include "engine/canvas/pictures/coverage.h"
#include "engine_api/math/color.h"

#include <optional>
#include <vector>

namespace sitework::engine {

/// One colour, or a linear gradient through evenly spaced ones.
struct Paint {
    std::vector<Color> colors;
    Vector2 from;
    Vector2 to;
};

struct DropShadow {
    Color color;
    Vector2 offset;
    float blur = 0; ///< How far the edge fades to each side.
};

struct VectorShape {
    Path path;
    Affine2 placement; ///< From the units of the path, its paints and its stroke to those of the picture.
    std::optional<Paint> fill;
    FillRule fillRule = FillRule::NonZero;
    std::optional<Paint> stroke;
    float strokeWidth = 1;
    std::optional<DropShadow> shadow; ///< In the units of the picture.
    float opacity = 1;
    bool erases = false; ///< Cuts a hole into what lies below in place of painting over it.
};

struct VectorPicture {
    Vector2 size; ///< Of the frame that the shapes are drawn in, with y running down from its top left corner.
    std::vector<VectorShape> shapes;

    /// How far shadows may reach beyond the frame.
    float Spill() const;

    /// Whether every paint and shadow is white, so that each pixel of the picture is white at some opacity: its
    /// colour channels are worked out with the same arithmetic as its alpha, and so come out as 255 exactly.
    bool IsWhite() const;

    /// The frame stretched over `width` x `height` pixels, with `margin` more on every side. A large picture is
    /// drawn in small bands of rows, on several threads at once.
    Bitmap Rasterize(int width, int height, int margin) const;
    /// The same in that many bands, shared out among a few threads, this one among them; a picture with a shadow is
    /// drawn whole. The pixels are the same however many bands there are.
    Bitmap Rasterize(int width, int height, int margin, int bands) const;
};

} // namespace sitework::engine
