// An outline of lines and curves, with y running down.
#include "engine/canvas/pictures/path.h"

#include <algorithm>
#include <numbers>

namespace sitework::engine {
namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;
constexpr float kFlatnessPixels = 0.03f;

float Length(Vector2 v) {
    return std::hypot(v.x, v.y);
}

Vector2 OnUnitCircle(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

/// The point `distance` from `corner` toward `neighbour`, but at most halfway there.
Vector2 Toward(Vector2 corner, Vector2 neighbour, float distance) {
    const float length = Length(neighbour - corner);
    // Stopping halfway keeps the curves at two neighbouring corners from overlapping. Coinciding
    // points have no direction, so the corner itself is returned.
    return length > 0 ? corner + (neighbour - corner) * std::min(distance / length, 0.5f) : corner;
}

// Appends the points after p[0], which the caller has already stored. The last step has t = 1 and
// so lands on p[3].
void FlattenCubic(const std::array<Vector2, 4>& p, std::vector<Vector2>& points) {
    // Wang's bound on the number of even steps that keep within the tolerance.
    const float bend = std::max(Length(p[0] - p[1] * 2 + p[2]), Length(p[1] - p[2] * 2 + p[3]));
    // The tolerance is in pixels, so the points must be too. A bend of 1 gives sqrt(25) = 5 steps,
    // a bend of 4 gives 10, and a straight line gets a single one.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(0.75f * bend / kFlatnessPixels))));
    for (int step = 1; step <= steps; ++step) {
        const float t = static_cast<float>(step) / steps;
        const float s = 1 - t;
        points.push_back(p[0] * (s * s * s) + p[1] * (3 * s * s * t) + p[2] * (3 * s * t * t) + p[3] * (t * t * t));
    }
}

} // namespace

Path Path::RoundedRectangle(Vector2 corner, Vector2 size, std::array<float, 4> radii) {
    const std::array<Vector2, 4> corners{corner, corner + Vector2{size.x, 0}, corner + size,
                                         corner + Vector2{0, size.y}};
    const std::array<Vector2, 4> leaving{Vector2{1, 0}, Vector2{0, 1}, Vector2{-1, 0}, Vector2{0, -1}};
    Path path;
    for (int i = 0; i < 4; ++i) {
        const float radius = std::min({radii[i], size.x / 2, size.y / 2});
        // `leaving[i]` points along the side after corner i, and the entry before it along the
        // side that arrives there. At the top left the arc therefore starts `radius` below the
        // corner and ends `radius` to the right of it.
        const Vector2 arcStart = corners[i] - leaving[(i + 3) % 4] * radius;
        i == 0 ? path.MoveTo(arcStart) : path.LineTo(arcStart);
        path.ArcTo({radius, radius}, 0, false, true, corners[i] + leaving[i] * radius);
    }
    path.Close();
    return path;
}

Path Path::Ellipse(Vector2 center, Vector2 radii) {
    const Vector2 across{radii.x, 0};
    Path path;
    path.MoveTo(center - across);
    // Two half turns are needed, because an arc that ends where it starts has no chord to find its
    // centre from, and ArcTo would draw a line.
    path.ArcTo(radii, 0, false, true, center + across);
    path.ArcTo(radii, 0, false, true, center - across);
    path.Close();
    return path;
}

Path Path::Through(std::span<const Vector2> points, bool closed, float rounding) {
    const std::size_t count = points.size();
    Path path;
    for (std::size_t i = 0; i < count; ++i) {
        const bool isEnd = !closed && (i == 0 || i + 1 == count);
        // The ends of an open line stay sharp. A reach of 0 also makes Toward return the point
        // itself, so the neighbour that wraps around to the other end has no effect.
        const float reach = isEnd ? 0 : rounding;
        const Vector2 curveStart = Toward(points[i], points[(i + count - 1) % count], reach);
        i == 0 ? path.MoveTo(curveStart) : path.LineTo(curveStart);
        if (reach > 0) {
            path.QuadraticTo(points[i], Toward(points[i], points[(i + 1) % count], reach));
        }
    }
    if (closed) {
        path.Close();
    }
    return path;
}

void Path::MoveTo(Vector2 point) {
    contours.push_back({.points = {point}});
    pen = point;
}

void Path::LineTo(Vector2 point) {
    // Lines are stored as cubic curves with controls at the thirds, so contours hold nothing but
    // groups of three points, as Flatten expects.
    const Vector2 third = (point - pen) / 3;
    CubicTo(pen + third, point - third, point);
}

void Path::QuadraticTo(Vector2 control, Vector2 point) {
    CubicTo((pen + control * 2) / 3, (point + control * 2) / 3, point);
}

void Path::CubicTo(Vector2 control1, Vector2 control2, Vector2 point) {
    // Drawing on after Close starts a new contour at the pen, which Close has put back at the
    // start of the old one.
    if (contours.empty() || contours.back().closed) {
        MoveTo(pen);
    }
    auto& points = contours.back().points;
    points.insert(points.end(), {control1, control2, point});
    pen = point;
}

void Path::ArcTo(Vector2 radii, float tiltRadians, bool large, bool clockwise, Vector2 point) {
    if (radii.x <= 0 || radii.y <= 0 || Length(point - pen) == 0) {
        LineTo(point);
        return;
    }
    // Worked out where the ellipse is a unit circle and the middle of the chord is the origin.
    const Affine2 toCircle = Affine2::Scaling({1 / radii.x, 1 / radii.y}) * Affine2::Rotation(-tiltRadians);
    const Vector2 chord = toCircle.Direction((point - pen) / 2);
    // With radii of 1 and ends 4 apart, half the chord is 2 long, so the radii are doubled and the
    // centre falls on the middle of the chord.
    const float growth = std::max(Length(chord), 1.0f); // Radii too short to span the chord grow until they do.
    const Vector2 half = chord / growth;
    const float sine = std::min(Length(half), 1.0f);
    const float side = large != clockwise ? 1.0f : -1.0f;
    // `half` is `sine` long, so dividing by it leaves a unit vector across the chord, scaled by
    // the centre's distance from it. The early return for coinciding ends keeps the divisor from
    // being zero.
    const Vector2 center = Vector2{-half.y, half.x} * (side * std::sqrt(1 - sine * sine) / sine);
    const float shortSweep = 2 * std::asin(sine);
    const float sweep = (large ? 2 * kHalfTurn - shortSweep : shortSweep) * (clockwise ? 1 : -1);
    const float start = std::atan2(-half.y - center.y, -half.x - center.x);
    // Uses the pen as the start of the arc, so it must be worked out before CubicTo moves the pen.
    const Affine2 fromCircle = Affine2::Translation((pen + point) / 2) * Affine2::Rotation(tiltRadians) *
                               Affine2::Scaling(radii * growth) * Affine2::Translation(center);

    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kHalfTurn / 2))));
    const float step = sweep / pieces;
    // The control distance that fits a cubic to a circular arc: about 0.552 for a quarter turn. It
    // is negative for a counterclockwise step, which turns the controls the right way.
    const float handle = 4.0f / 3 * std::tan(step / 4);
    for (int piece = 0; piece < pieces; ++piece) {
        const Vector2 from = OnUnitCircle(start + step * piece);
        const Vector2 to = OnUnitCircle(start + step * (piece + 1));
        CubicTo(fromCircle.Point(from + Vector2{-from.y, from.x} * handle),
                fromCircle.Point(to - Vector2{-to.y, to.x} * handle), fromCircle.Point(to));
    }
    // The last piece ends only within rounding of `point`; setting the pen exactly keeps that
    // error out of the commands that follow.
    pen = point;
}

void Path::Close() {
    if (!contours.empty()) {
        contours.back().closed = true;
        pen = contours.back().points.front();
    }
}

std::vector<Polyline> Path::Flatten(const Affine2& toPixels) const {
    std::vector<Polyline> lines;
    for (const auto& [points, closed] : contours) {
        Polyline& line = lines.emplace_back(Polyline{{toPixels.Point(points.front())}, closed});
        for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
            // Points are transformed before they are split up, so the tolerance holds at the final
            // size. The array copies the last point, which matters because FlattenCubic grows the
            // vector it comes from.
            FlattenCubic({line.points.back(), toPixels.Point(points[i]), toPixels.Point(points[i + 1]),
                          toPixels.Point(points[i + 2])},
                         line.points);
        }
    }
    return lines;
}

} // namespace sitework::engine
