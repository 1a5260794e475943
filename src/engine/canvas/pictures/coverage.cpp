// How much of each pixel a shape covers, from 0 to 1: the antialiasing rasteriser.
#include "engine/canvas/pictures/coverage.h"

#include <algorithm>
#include <limits>

namespace sitework::engine {
namespace {

/// Coverage is exact along a scan line and sampled between them.
constexpr int kScanLinesPerPixel = 16;
constexpr int kBoxBlurPasses = 3;

// A piece of outline that is not level, turned so that `top` is its upper end. `slope` is the
// change in x per pixel down; `winding` is 1 where the outline ran down and -1 where it ran up.
struct Edge {
    Vector2 top;
    float bottom;
    float slope;
    int winding;
};

struct Crossing {
    float x;
    int winding;
};

// The low corner is clamped first and the high one is then held at or beyond it, so a shape
// outside the limit, or one without points, gives an empty area and not a negative size. Clamping
// comes before the cast because converting a float that does not fit an int is undefined.
PixelArea AreaAround(Vector2 low, Vector2 high, float margin, PixelArea limit) {
    const auto within = [](float value, int first, int last) {
        return static_cast<int>(std::clamp<float>(value, first, last));
    };
    const int left = within(std::floor(low.x - margin), limit.left, limit.right);
    const int top = within(std::floor(low.y - margin), limit.top, limit.bottom);
    return {left, top, within(std::ceil(high.x + margin), left, limit.right),
            within(std::ceil(high.y + margin), top, limit.bottom)};
}

std::vector<Edge> EdgesOf(std::span<const Polyline> lines) {
    std::vector<Edge> edges;
    for (const Polyline& line : lines) {
        // Starting from the last point closes each outline for filling, whether or not it is
        // marked closed. A line must have at least one point.
        Vector2 from = line.points.back();
        for (const Vector2 to : line.points) {
            // Level pieces are left out: they cannot change what lies inside along a scan line,
            // and their slope would divide by zero.
            if (from.y != to.y) {
                const bool down = to.y > from.y;
                edges.push_back(
                    {down ? from : to, down ? to.y : from.y, (to.x - from.x) / (to.y - from.y), down ? 1 : -1});
            }
            from = to;
        }
    }
    return edges;
}

/// Adds one scan line to `steps`, which holds for each pixel of a row how much more is covered than before it.
void AddScanLine(std::vector<Crossing>& crossings, FillRule rule, std::span<float> steps) {
    std::sort(crossings.begin(), crossings.end(), [](Crossing a, Crossing b) { return a.x < b.x; });
    int winding = 0;
    bool wasInside = false;
    for (const Crossing crossing : crossings) {
        winding += crossing.winding;
        const bool inside = rule == FillRule::NonZero ? winding != 0 : winding % 2 != 0;
        if (inside != wasInside) {
            // A crossing left of the area counts from the first pixel, so a shape that begins
            // outside still covers the row. One to the right lands in the two spare entries that
            // Fill allots and does not read.
            const float x = std::clamp<float>(crossing.x, 0, steps.size() - 2);
            const int pixel = static_cast<int>(x);
            const float step = (inside ? 1.0f : -1.0f) / kScanLinesPerPixel;
            // The step is split between the pixel that is crossed and the next. Entering at x =
            // 2.25 adds 0.75 of it to pixel 2 and 0.25 to pixel 3, so the running sum is partial
            // at 2 and full from 3 on.
            steps[pixel] += step * (pixel + 1 - x);
            steps[pixel + 1] += step * (x - pixel);
            wasInside = inside;
        }
    }
}

/// Averages `count` values that lie `stride` apart over a window of any width, whole or not.
void BoxBlur(float* values, int count, int stride, float radius, std::vector<float>& sums) {
    sums.assign(count + 1, 0);
    for (int i = 0; i < count; ++i) {
        sums[i + 1] = sums[i] + values[i * stride];
    }
    const auto sumUpTo = [&](float position) {
        position = std::clamp<float>(position, 0, count);
        const int whole = std::min(static_cast<int>(position), count - 1);
        return sums[whole] + (sums[whole + 1] - sums[whole]) * (position - whole);
    };
    for (int i = 0; i < count; ++i) {
        // The window reaches `radius` past both sides of the value, and what lies beyond the ends
        // counts as zero. A radius of 0.5 weighs a value and its two neighbours 1/4, 1/2, 1/4.
        values[i * stride] = (sumUpTo(i + 1 + radius) - sumUpTo(i - radius)) / (1 + 2 * radius);
    }
}

} // namespace

Coverage::Coverage(std::span<const Polyline> lines, float margin, PixelArea limit) {
    constexpr float kFar = std::numeric_limits<float>::max();
    Vector2 low{kFar, kFar};
    Vector2 high{-kFar, -kFar};
    for (const Polyline& line : lines) {
        for (const Vector2 point : line.points) {
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
    }
    area = AreaAround(low, high, margin, limit);
    values.resize(area.Width() * area.Height());
}

void Coverage::Fill(std::span<const Polyline> lines, FillRule rule) {
    const std::vector<Edge> edges = EdgesOf(lines);
    std::vector<Edge> rowEdges;
    std::vector<Crossing> crossings;
    std::vector<float> steps;
    for (int y = area.top; y < area.bottom; ++y) {
        rowEdges.clear();
        std::copy_if(edges.begin(), edges.end(), std::back_inserter(rowEdges),
                     [y](const Edge& edge) { return edge.top.y < y + 1 && edge.bottom > y; });
        steps.assign(area.Width() + 2, 0);
        for (int line = 0; line < kScanLinesPerPixel; ++line) {
            const float scanY = y + (line + 0.5f) / kScanLinesPerPixel;
            crossings.clear();
            for (const Edge& edge : rowEdges) {
                // The lower end is excluded, so where one edge ends and the next goes on at
                // exactly this height, the outline is crossed once and not twice, which would
                // upset the winding.
                if (edge.top.y <= scanY && scanY < edge.bottom) {
                    crossings.push_back({edge.top.x + (scanY - edge.top.y) * edge.slope - area.left, edge.winding});
                }
            }
            AddScanLine(crossings, rule, steps);
        }
        float covered = 0;
        for (int x = area.left; x < area.right; ++x) {
            covered += steps[x - area.left];
            // Keeps the greater of the old and the new coverage, at most 1, so overlapping fills
            // do not add up and rounding in the running sum cannot leave the range.
            values[Index(x, y)] = std::clamp(covered, values[Index(x, y)], 1.0f);
        }
    }
}

void Coverage::Stroke(std::span<const Polyline> lines, float width) {
    for (const auto& [points, closed] : lines) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            StrokeSegment(points[i - 1], points[i], width);
        }
        if (closed) {
            StrokeSegment(points.back(), points.front(), width);
        }
    }
}

// Coverage falls off with the distance from the segment to the pixel's centre. For a width of 3
// the reach is 2: a distance of 1 gives 1, 1.5 gives 0.5, and 2 or more adds nothing, since the
// maximum keeps the old value.
void Coverage::StrokeSegment(Vector2 from, Vector2 to, float width) {
    const float reach = width / 2 + 0.5f;
    const float fullest = std::min(width, 1.0f); // A line thinner than a pixel never covers one.
    const Vector2 along = to - from;
    // The tiny floor avoids 0 / 0 when both ends coincide; `t` is then 0 and the segment becomes a
    // round dot.
    const float squaredLength = std::max(along.x * along.x + along.y * along.y, std::numeric_limits<float>::min());
    const PixelArea near = AreaAround({std::min(from.x, to.x), std::min(from.y, to.y)},
                                      {std::max(from.x, to.x), std::max(from.y, to.y)}, reach, area);
    for (int y = near.top; y < near.bottom; ++y) {
        for (int x = near.left; x < near.right; ++x) {
            const Vector2 offset = Vector2{x + 0.5f, y + 0.5f} - from;
            const float t = std::clamp((offset.x * along.x + offset.y * along.y) / squaredLength, 0.0f, 1.0f);
            const Vector2 away = offset - along * t;
            float& value = values[Index(x, y)];
            value = std::max(value, std::min(reach - std::sqrt(away.x * away.x + away.y * away.y), fullest));
        }
    }
}

// Each pass spreads the shape by a third of the reach, so all together spread it by the whole.
// What spreads past the area is lost, so the constructor's margin has to leave room for it.
void Coverage::Blur(float reach) {
    if (reach <= 0 || values.empty()) {
        return;
    }
    const float radius = reach / kBoxBlurPasses;
    std::vector<float> sums;
    for (int pass = 0; pass < kBoxBlurPasses; ++pass) {
        for (int row = 0; row < area.Height(); ++row) {
            BoxBlur(&values[row * area.Width()], area.Width(), 1, radius, sums);
        }
        for (int column = 0; column < area.Width(); ++column) {
            BoxBlur(&values[column], area.Height(), area.Width(), radius, sums);
        }
    }
}

} // namespace sitework::engine
