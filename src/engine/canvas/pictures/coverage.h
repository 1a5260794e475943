/// How much of each pixel a shape covers, from 0 to 1: the antialiasing rasteriser.
#pragma once

#include "engine/canvas/pictures/path.h"

#include <span>
#include <vector>

namespace sitework::engine {

enum class FillRule { NonZero, EvenOdd };

/// Whole pixels; `right` and `bottom` are the first ones outside.
struct PixelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class Coverage {
public:
    /// An empty map that holds the lines and `margin` pixels around them, as far as that lies within `limit`.
    Coverage(std::span<const Polyline> lines, float margin, PixelArea limit);

    /// Both add to what is covered already. Strokes have round joins and ends.
    void Fill(std::span<const Polyline> lines, FillRule rule);
    void Stroke(std::span<const Polyline> lines, float width);

    /// Close to a Gaussian blur that fades out within `reach` pixels.
    void Blur(float reach);

    PixelArea Area() const { return area; }
    float At(int x, int y) const { return values[Index(x, y)]; }

private:
    int Index(int x, int y) const { return (y - area.top) * area.Width() + x - area.left; }
    void StrokeSegment(Vector2 from, Vector2 to, float width);

    PixelArea area;
    std::vector<float> values;
};

} // namespace sitework::engine
