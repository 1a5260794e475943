/// An outline of lines and curves, with y running down.
#pragma once

#include "engine/canvas/affine2.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace sitework::engine {

struct Polyline {
    std::vector<Vector2> points;
    bool closed = false;
};

class Path {
public:
    /// Reads SVG path data: the commands M, L, H, V, C, S, Q, T, A and Z, absolute or relative.
    /// Throws `std::invalid_argument`, saying where the text went wrong.
    static Path Parse(std::string_view text);

    /// The radii run clockwise from the top left corner.
    static Path RoundedRectangle(Vector2 corner, Vector2 size, std::array<float, 4> radii);
    static Path Ellipse(Vector2 center, Vector2 radii);

    /// Straight lines through the points. `rounding` is how far from each corner a curve takes over.
    static Path Through(std::span<const Vector2> points, bool closed, float rounding);

    void MoveTo(Vector2 point);
    void LineTo(Vector2 point);
    void QuadraticTo(Vector2 control, Vector2 point);
    void CubicTo(Vector2 control1, Vector2 control2, Vector2 point);
    void ArcTo(Vector2 radii, float tiltRadians, bool large, bool clockwise, Vector2 point);
    void Close();

    /// Where the next line starts.
    Vector2 Pen() const { return pen; }

    /// The outline as straight pieces, short enough to pass for curves once `toPixels` has been applied.
    std::vector<Polyline> Flatten(const Affine2& toPixels) const;

private:
    struct Contour {
        std::vector<Vector2> points; ///< The start, then two controls and an end for each cubic curve.
        bool closed = false;
    };

    std::vector<Contour> contours;
    Vector2 pen{0, 0};
};

} // namespace sitework::engine
